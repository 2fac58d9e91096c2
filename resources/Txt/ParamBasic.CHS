; 基本设备页面的文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.
; The names of the device types and voltage classes are sample texts that only state the
; code.

[Main]
"基本设备"
""    ; 1 free
""    ; 2 free
""    ; 3 free
""    ; 4 free
"设备类型"
"容量"
"直流母线电压"
""    ; 8 free
""    ; 9 free
""    ; 10 free
""    ; 11 free
"产品编号"
"产品编号 %1 不在设备目录（Device.xml）中。"

[Types]
"未知设备类型"
"系列 80，型号 50"
"系列 80，型号 30"
"系列 80，型号 70"
"系列 80，型号 71/72"
"系列 80，型号 31"
"系列 81，型号 10"
"系列 82，型号 10"
"系列 80，型号 99（开发设备）"

[Volts]
"无电压等级"
"电压等级 A"
"电压等级 B"
"电压等级 X"
"电压等级 X，后缀 A"
"电压等级 Y"
"电压等级 Y，后缀 A"

[Unit]
"A"
"V"
"kVA"

[Print]
"参数报告"
"打印日期 "
