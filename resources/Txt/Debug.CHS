; Texts of the debug page, Chinese (simplified)
; Texts marked as sample texts stand where the meaning is not known yet.

[Main]
"设定值 01"
"设定值 02"
"设定值 03"
"设定值 04"
"开关 1"    ; sample text
"开关 2"    ; sample text
"开关 3"    ; sample text
"开关 4"    ; sample text
"开关 5"    ; sample text
"开关 6"    ; sample text
"开关 7"    ; sample text
"开关 8"    ; sample text
"开关 9"    ; sample text
"开关 10"    ; sample text
"开关 11"    ; sample text
"开关 12"    ; sample text
"开关 13"    ; sample text
"开关 14"    ; sample text
"开关 15"    ; sample text
"开关 16"    ; sample text
"调试"
"字符错误。"
"无法发送数据。"
