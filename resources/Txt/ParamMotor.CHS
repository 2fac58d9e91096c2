; 电机页面文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.

[Main]
"电机参数"
"电机"

[GloMotorfile]
"电机通用数据"
""    ; 1 free
"名称"
"电机类型"
""    ; 4 free
"同步电机"
"异步电机"

[MotorData]
"电机数据"
"参数"
"数值"
"单位"
""    ; 4 free
"额定转速"
"加速度"
"减速度"
"额定电流"
"最大电流"
"I²t 时间"
"极数"
"编码器"
"额定转差"
"速度到达容差"
"零速容差"
"调制频率"
"温度传感器 (NTC/PTC/KTY)"

; 单位。表格各行使用 1、8、13、14、17、19 至 22、26 和 27；其余为示例文本。
[Unit]
"mA"
"A"
"kW"
"W"
"V"
"mV"
"Nm"
"分"
"s"
"ms"
"µs"
"°C"
"kΩ"
"Ω"
"r/min"
"r/s"
"°"
"r/s²"
"Inc"
"----"
"Hz"
"x 100 Hz"
"%"
"kgm²"
"µH"
"mH"
" In"
" Imax"

; 设备存储的调制频率，以 100 Hz 为单位（示例值）；条目为数字。
[ModulFrequenz]
"20"
"40"
"60"
"80"
"100"
"120"
"160"

; 文本 14 和 15：电机导出中编码器的零速状态。
[Message]
""    ; 0 free
""    ; 1 free
""    ; 2 free
""    ; 3 free
""    ; 4 free
""    ; 5 free
""    ; 6 free
""    ; 7 free
""    ; 8 free
""    ; 9 free
""    ; 10 free
""    ; 11 free
""    ; 12 free
""    ; 13 free
"是"
"否"
