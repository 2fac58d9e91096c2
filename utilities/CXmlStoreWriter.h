#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The text of a settings store written straight from its values, without a document: the
// same text the store's own save gives for a document built with the same writes. Items go
// below key paths ("a\b\c") in document order; a path once left is not opened again.
class TORVIBASE_EXPORT CXmlStoreWriter
{
public:
    /// Starts with the store's declaration and its root element; rootName is an XML name.
    explicit CXmlStoreWriter(const QString &rootName);

    /// Moves to the element at the key path below the root, closing and opening elements.
    /// False for a path the store would refuse; nothing is written then.
    bool openPath(const QString &path);
    /// One typed value below the open path; type is one of the store's type names. False, and
    /// nothing written, for a name or a text that the store refuses.
    bool item(const QString &name, QLatin1String type, const QString &text);
    /// The whole text, every element closed; the writer is done.
    QString finish();

private:
    void _open(const QString &name);
    void _close();
    void _endStartTag();
    void _indent(qsizetype depth);

    QString m_text;
    QStringList m_open;                 ///< the root and the open path, innermost last
    bool m_startTagOpen = false;        ///< the innermost element has no child yet
};
