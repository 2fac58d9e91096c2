; 实际值页面的文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.

[Main]
"实际值"
"电机电流"
"电机电压"
"视在功率"
"设备状态:"
"I²t 负载"
"散热器温度"
"转速"
"显示的数值仅为近似值。"
""    ; free
""    ; free
"记录间隔"
"仪表 / 曲线"
"测量值 1"
"测量值 2"

[Unit]
"A"
""    ; free
"W"
""    ; free
"%"
"°C"
"rpm"
"秒"
"数字量"

[Frame]
"驱动控制"
"启动"
"停止"
"变频器"
