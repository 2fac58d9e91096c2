/*
 * Appends XML to one string while m_open holds the stack of open elements. A start tag stays
 * without its '>' until a child arrives or the element closes, and m_startTagOpen carries that
 * between _open, _close and item. finish comes last, because it moves the text out.
 */
#include "CXmlStoreWriter.h"

#include "CRegistryKiller.h"
#include "NXmlDocument.h"

#include <utility>

namespace
{
constexpr int INDENT = CRegistryKiller::XML_INDENT;
} // namespace

CXmlStoreWriter::CXmlStoreWriter(const QString &rootName)
{
    m_text = QLatin1String(CRegistryKiller::XML_DECLARATION);
    _open(rootName);
    // _open leaves the root's start tag unfinished, so the version attribute can still be added
    // here.
    m_text.append(u' ');
    m_text.append(QLatin1String(CRegistryKiller::ATTR_VERSION));
    m_text.append(QLatin1String("=\""));
    m_text.append(QLatin1String(CRegistryKiller::VERSION_VALUE));
    m_text.append(u'"');
}

bool CXmlStoreWriter::openPath(const QString &path)
{
    // Splitting an empty string would give one empty part; no parts at all means the root itself.
    const QStringList parts =
        path.isEmpty() ? QStringList() : path.split(CRegistryKiller::PATH_SEPARATOR);
    // All parts are checked before the first element closes, so a refused path changes nothing.
    for (const QString &part : parts) {
        if (!CRegistryKiller::isXmlName(part))
            return false;
    }
    // With root, a and b open, the path a\c gives common = 1: b is closed, c is opened and a
    // stays. The + 1 skips the root.
    qsizetype common = 0;               // elements below the root that stay open
    while (common < parts.size() && common + 1 < m_open.size()
           && m_open[common + 1] == parts[common])
        ++common;
    while (m_open.size() > common + 1)
        _close();
    for (qsizetype i = common; i < parts.size(); ++i)
        _open(parts[i]);
    return true;
}

bool CXmlStoreWriter::item(const QString &name, QLatin1String type, const QString &text)
{
    if (!CRegistryKiller::isXmlName(name) || !CRegistryKiller::isXmlText(text))
        return false;
    // The first child has to complete the parent's start tag before its own line begins.
    _endStartTag();
    _indent(m_open.size());
    m_text.append(u'<');
    m_text.append(name);
    m_text.append(u' ');
    m_text.append(QLatin1String(CRegistryKiller::ATTR_TYPE));
    m_text.append(QLatin1String("=\""));
    m_text.append(type);
    m_text.append(u'"');
    if (text.isEmpty()) {
        m_text.append(QLatin1String("/>\n"));
        return true;
    }
    m_text.append(u'>');
    if (NXmlDocument::isCDataText(text)) {
        m_text.append(QLatin1String("<![CDATA["));
        m_text.append(text);
        m_text.append(QLatin1String("]]>"));
    } else {
        NXmlDocument::appendEscaped(m_text, text, false);
    }
    m_text.append(QLatin1String("</"));
    m_text.append(name);
    m_text.append(QLatin1String(">\n"));
    return true;
}

QString CXmlStoreWriter::finish()
{
    while (!m_open.isEmpty())
        _close();
    return std::move(m_text);
}

void CXmlStoreWriter::_open(const QString &name)
{
    _endStartTag();
    _indent(m_open.size());
    m_text.append(u'<');
    m_text.append(name);
    m_open.append(name);
    m_startTagOpen = true;
}

void CXmlStoreWriter::_close()
{
    const QString name = m_open.takeLast();
    // No child was written, so the element ends on its own start line.
    if (m_startTagOpen) {
        m_text.append(QLatin1String("/>\n"));
        m_startTagOpen = false;
        return;
    }
    // The name is already off the stack, so the depth equals the one _open indented with.
    _indent(m_open.size());
    m_text.append(QLatin1String("</"));
    m_text.append(name);
    m_text.append(QLatin1String(">\n"));
}

void CXmlStoreWriter::_endStartTag()
{
    if (!m_startTagOpen)
        return;
    m_text.append(QLatin1String(">\n"));
    m_startTagOpen = false;
}

void CXmlStoreWriter::_indent(qsizetype depth)
{
    m_text.resize(m_text.size() + depth * INDENT, u' ');
}
