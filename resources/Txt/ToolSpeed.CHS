; 转速页面的文本，简体中文
; Texts marked as sample texts stand where the meaning is not known yet.

[Main]
"转速"
"Main 1"    ; sample text
"状态"
"变频器:"
"电机:"
"信息:"
"正常"
"错误"
"负载"
"实际值"
"过载"
"转速"
"Main 12"    ; sample text
"n = 0"
"给定值"
"n 已到达"
"控制"
"启动"
"停止"
"变频器"
"复位"
"方向"

[Unit]
"Unit 0"    ; sample text: the unit is not defined here
"Unit 1"    ; sample text: the unit is not defined here
"Unit 2"    ; sample text: the unit is not defined here
"Unit 3"    ; sample text: the unit is not defined here
"Unit 4"    ; sample text: the unit is not defined here
"Unit 5"    ; sample text: the unit is not defined here
"Unit 6"    ; sample text: the unit is not defined here
"Unit 7"    ; sample text: the unit is not defined here
"Unit 8"    ; sample text: the unit is not defined here
"Unit 9"    ; sample text: the unit is not defined here
"Unit 10"    ; sample text: the unit is not defined here
"Unit 11"    ; sample text: the unit is not defined here
"Unit 12"    ; sample text: the unit is not defined here
"Unit 13"    ; sample text: the unit is not defined here
"rpm"

[Message]
"Message 0"    ; sample text
"请输入转速给定值。"
"转速给定值不是整数。"
"转速给定值低于最小值。"
"转速给定值超过电机组的最高转速。"
"转速给定值低于最小值 %1。"
"转速给定值超过电机组的最高转速 %1。"
