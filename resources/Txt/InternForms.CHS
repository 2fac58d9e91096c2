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
