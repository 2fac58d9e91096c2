; 数字输入和数字输出页面的文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.
; Function names other than input 0 and 5 and the load-message outputs 1 and 5 to 8 are sample
; texts that only state the code.

[Main]
"数字输入"
"数字输出"
"输入"
"输出"
"负载信号阈值"
"端子"
"输入/输出"

[Unit]
"%"

[InFunction]
"无功能"
"输入功能 1"
"输入功能 2"
"输入功能 3"
"输入功能 4"
"急停"
"输入功能 6"
"输入功能 7"
"输入功能 8"
"输入功能 9"

[OutFunction]
"输出功能 0"
"负载信号：阈值"
"输出功能 2"
"输出功能 3"
"输出功能 4"
"负载信号：带滞后的阈值"
"负载信号：灵敏度"
"负载信号：灵敏度等级"
"负载信号：阈值 2"

[Message]
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
"没有输入具有<b>急停</b>功能。请为一个输入分配此功能。"
