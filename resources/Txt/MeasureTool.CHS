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
"Main 16"    ; sample text
"Main 17"    ; sample text
"Main 18"    ; sample text
"Main 19"    ; sample text
"发送"
"保存"
"Main 22"    ; sample text
"Main 23"    ; sample text
"Main 24"    ; sample text
"Main 25"    ; sample text
"Main 26"    ; sample text
"Main 27"    ; sample text
"Main 28"    ; sample text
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

[Instruction]
"试用的电机参数尚未保存到设备中。现在保存吗?"
"Instruction 1"    ; sample text
"显示的数值尚未发送，或数据集已被修改。仍然打印吗?"

[Measure]
"测量"
"参数"
"测量日期"
"Measure 3"    ; sample text
"Measure 4"    ; sample text
"Measure 5"    ; sample text
"Measure 6"    ; sample text
"转速 [rpm]"
"Measure 8"    ; sample text
"电流 [A]"
"电压 [%]"
"Measure 11"    ; sample text

[Unit]
"rpm"
"Unit 1"    ; sample text
"Unit 2"    ; sample text
"度"

[MagnConstant]
"MagnConstant 0"    ; sample text
"MagnConstant 1"    ; sample text
"MagnConstant 2"    ; sample text
"MagnConstant 3"    ; sample text

[GainCurrCtrl]
"GainCurrCtrl 0"    ; sample text
"GainCurrCtrl 1"    ; sample text
"GainCurrCtrl 2"    ; sample text
"GainCurrCtrl 3"    ; sample text
