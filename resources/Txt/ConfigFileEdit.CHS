; Texts of the device-catalogue editor, Chinese (simplified)
; Its captions are fixed English texts; these are its messages on opening and saving a file.

[Messages]
"该文件不是设备文件：其中没有文本。"
"该文件不是设备文件：其文本不是格式正确的 XML。"
"该文件不是设备文件：其元素嵌套超过 %1 层。"
"该文件不是设备文件：其根元素不是“%1”。"
"该文件不是设备文件：其中的名称“%1”不是有效的 XML 名称。"
"未写入任何内容，因为该文件将无法再次打开：\n%1"
