; Texts of the device-catalogue editor, Chinese (simplified)
; Its messages on opening and saving a file, then its captions.

[Messages]
"该文件不是设备文件：其中没有文本。"
"该文件不是设备文件：其文本不是格式正确的 XML。"
"该文件不是设备文件：其元素嵌套超过 %1 层。"
"该文件不是设备文件：其根元素不是“%1”。"
"该文件不是设备文件：其中的名称“%1”不是有效的 XML 名称。"
"未写入任何内容，因为该文件将无法再次打开：\n%1"

[Main]
"qvn - 设备文件编辑器"
"新建..."
"打开(&O)..."
"另存为(&A)..."
"关闭"
"剪切(&T)"
"复制(&C)"
"粘贴(&P)"
"详细信息..."
"标识字符串"
"直流母线电压"
"功率"
"额定电流"
"峰值电流"
"添加"
"替换"
"删除"
"新设备文件"
