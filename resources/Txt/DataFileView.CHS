; Texts of the data-file viewer, Chinese (simplified)

[Main]
"qvn - 数据文件查看器"
"打开(&O)..."
"关闭"
"另存为(&A)..."
"剪切(&T)"
"复制(&C)"
"粘贴(&P)"
"字体..."
