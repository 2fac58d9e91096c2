; Texts of the production-data editor, Chinese (simplified)

[SerialEditor]
"序列号编辑器"
"序列号:"
"设备型号:"
"交货日期:"
"硬件版本:"
"EPROM:"
"发送"
"重新读取"
"拒绝访问！"
"没有可发送的序列号。请读取生产数据或输入序列号。"
"序列号必须包含 1 到 13 个字符。"
"交货日期必须是格式为 dd.mm.yyyy 的有效日期。"
"安全检查"
"请输入安全代码："
