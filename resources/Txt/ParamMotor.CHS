; 电机页面文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.

[Main]
"电机参数"
"电机"

[GloMotorfile]
"电机通用数据"
""    ; 1 free
"名称"

[MotorData]
"电机数据"
"参数"
"数值"
"单位"
