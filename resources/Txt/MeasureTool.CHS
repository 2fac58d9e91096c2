; 测量页面的文本，简体中文
; Texts marked as sample texts stand where the meaning is not known yet.

[Main]
"测量"
"Main 1"    ; sample text
"Main 2"    ; sample text
"曲线设置"
"曲线"
"Main 5"    ; sample text
"正常"
"错误"
"状态"
"变频器:"
"电机:"
"信息:"
"参数"
"Main 13"    ; sample text
"Main 14"    ; sample text
"转速"
"负载励磁"
"启动电流限制"
"空载励磁"
"Main 19"    ; sample text
"发送"
"保存"
"电感"
"速度控制器增益"
"保持电流"
"励磁时间常数"
"电流控制器增益"
"制动电流限制"
"P 控制器"
"相位"

[Control]
"控制"
"启动"
"停止"
"变频器"
"复位"
"方向"
"校准"
"自动"
"打印..."
"打印 (扩展) ..."
"光标值"
"显示记录控制面板"
"隐藏记录控制面板"

[Instruction]
"试用的电机参数尚未保存到设备中。现在保存吗?"
"Instruction 1"    ; sample text
"显示的数值尚未发送，或数据集已被修改。仍然打印吗?"
"无法将打印输出写入文件“%1”（%2）。同名的现有文件未被更改。"
"无法完成打印。请检查打印机后重试。"

[Measure]
"测量"
"参数"
"测量日期"
"Measure 3"    ; sample text
"Measure 4"    ; sample text
"Measure 5"    ; sample text
"Measure 6"    ; sample text
"转速 [rpm]"
"实际值"    ; sample text: neutral name of the curve
"电流 [A]"
"电压 [%]"
"状态值"    ; sample text: neutral name of the curve

[Unit]
"rpm"
"%"    ; sample text: the unit is not defined here
"%"    ; sample text: the unit is not defined here
"度"

[MagnConstant]
"时间常数 1"    ; sample text: the values are not defined here
"时间常数 2"    ; sample text: the values are not defined here
"时间常数 3"    ; sample text: the values are not defined here
"时间常数 4"    ; sample text: the values are not defined here

[GainCurrCtrl]
"增益 1"    ; sample text: the values are not defined here
"增益 2"    ; sample text: the values are not defined here
"增益 3"    ; sample text: the values are not defined here
"增益 4"    ; sample text: the values are not defined here
