; 程序对话框的文本，简体中文
; Empty texts marked free keep the numbers of the texts after them.

[Main]
"quorivanth"
""    ; free
"请选择要打印的数据:"
"专有技术保护"
" 负载消息"
" 注释"
" 编码器"
"位助手"
"负载消息"

[Privacy]
" 保护数据 ..."
" 取消数据保护 ..."
" 解锁数据 ..."
"当前密码:"
"新密码:"
"新密码 (重复):"
"密码:"

[Button]
"确定"
""    ; free
""    ; free
""    ; free
"取消"
"帮助"
"打印"
"下一步 >"
"< 返回"

[Hint]
"应用设置并关闭"
"不做更改并关闭"
"显示帮助"
"打印所选数据"

[Message]
""    ; free
""    ; free
""    ; free
"数值高于上限。"
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
"请输入数值。"
"输入的不是数字。"
"数值低于下限。"
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
""    ; free
"新密码至少需要 4 个字符。"
"密码错误。"
"数值低于下限 %1。"
"数值高于上限 %1。"

[Digital]
"负载阈值"
"滤波时间"
"带滞后的阈值"
"灵敏度"
" (额定负载)"
" (最高)"
" (最低)"
"通过模拟输入设定灵敏度"
"滞后"

[Unit]
""    ; free
"%"
"rpm"
""    ; free
"s"
"1/s²"
""    ; free
"ms"

[MotorParam]
"两线制"
"转速"
"转速变化时间"
"三线制"
"每转脉冲数:"
"编码器仅用于零速检测"
"已连接编码器"
"接线方式"

[Print]
""    ; 0 free
""    ; 1 free
""    ; 2 free
""    ; 3 free
""    ; 4 free
"基本设备"
"模拟量输入"
"数字量输出"
"电机组"
"数字量输入"
"转速表"
"驱动特性"
