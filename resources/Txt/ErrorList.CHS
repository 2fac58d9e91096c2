; Texts of the error list, Chinese (simplified)
; Empty texts marked free keep the numbers of the texts after them.

[Main]
"错误列表"
"重新读取"
"注释"
"保存"
"打印"
"错误列表 (文本)"
"错误列表 (PAS 文本)"

[Hint]
"重新读取设备数据和错误列表"
"为报告输入注释"
"将报告保存为文本文件"
"打印报告"

[Lines]
"quorivanth 服务记录"
"所连接驱动器的设备数据和错误列表"
"日期:          "
"时间:          "
"注释"
"错误列表"
"设备"
"设备类型:"
"序列号:"
"交货日期:"
"硬件版本:"
"EPROM:"
"软件"
"CPU 版本:"
"打印代码:"
"功率代码:"
"软件版本:"
"软件日期:"
"软件名称:"
"软件类型:"
"软件标识:"
"硬件配置:"
"值 1:          "
"值 2:          "

[Message]
""    ; free
"无法从设备读取设备数据。"
"无法保存错误列表。"
"拒绝访问！"
"安全检查"
"请输入安全代码："
