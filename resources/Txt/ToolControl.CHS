; 控制源页面的文本，简体中文
; Texts marked as sample texts stand where the meaning is not known yet.

[Main]
"控制源"
"由谁控制驱动器"
"速度给定:"
"电机组选择:"
"变频器使能:"
"启动/停止:"
"旋转方向:"
"应用"
"当前电机组:"
"无法将控制源写入设备。"

[SRC_1]
"外部 (驱动器输入)"
"本程序"
"源 2"    ; sample text
"源 3"    ; sample text
