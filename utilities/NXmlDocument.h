#pragma once

#include "torvibase_export.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringView>

// The XML documents of the settings stores: well-formed XML 1.0 without a document type,
// nested a few levels, whose texts read back exactly as they were written.
namespace NXmlDocument
{
/// Element nesting a document may have; the stores' formats need a few levels, and a deeper
/// document is refused before it is built.
inline constexpr int MAX_DEPTH = 32;

enum class EParseResult
{
    Parsed,
    Malformed,                          ///< not well formed, or with a document type
    TooDeep,                            ///< nested deeper than MAX_DEPTH elements
    BadBytes,                           ///< bytes that the document's encoding does not have
    UnknownEncoding,                    ///< declared in an encoding that iconv does not know
};

/// Where parse met bytes that the document's encoding does not have, or which encoding it
/// does not know; or, with no encoding, where the text stops being well formed.
struct sBadBytes
{
    QString encoding;                   ///< as the declaration names it, or as the bytes show it
    qint64 line = 0;                    ///< of the first such sequence, from 1; 0: unknown encoding
};

/// An empty document that is not null, so that it serialises (to no text) like a created one.
TORVIBASE_EXPORT QDomDocument emptyDocument();

/// Whether text is an XML name; with colonAllowed false also without a colon.
TORVIBASE_EXPORT bool isName(QStringView text, bool colonAllowed);
/// Whether an XML document can hold every character of text.
TORVIBASE_EXPORT bool isText(QStringView text);
/// The text with each character that an XML document cannot hold replaced by '?'.
TORVIBASE_EXPORT QString holdableText(const QString &text);

/// Parses XML text, or bytes in the encoding their declaration names, else their byte-order
/// mark or first character shows, else UTF-8. Unlike QDomDocument::setContent, the text of an
/// element without child elements is kept when it is all blanks; blanks between elements are
/// dropped. A document type, an entity reference, a name or a character that XML does not
/// allow make the text malformed. A byte sequence that the encoding does not have makes the
/// bytes BadBytes, told in badBytes, instead of a replacement character that a save would
/// write for good; a last incomplete code unit of UTF-16 or UTF-32 is ignored. An encoding
/// other than Unicode reads as the C library's iconv reads its name; one that iconv does not
/// know makes the bytes UnknownEncoding, named in badBytes. Malformed text tells the line of
/// its first fault, as a validator names it: in faultLine, or in badBytes with an empty
/// encoding.
TORVIBASE_EXPORT EParseResult parse(const QString &text, QDomDocument &document,
                                    qint64 *faultLine = nullptr);
TORVIBASE_EXPORT EParseResult parse(const QByteArray &bytes, QDomDocument &document,
                                    sBadBytes *badBytes = nullptr);
/// The place of bad bytes as a log says it: "line 3 holds bytes that US-ASCII does not have",
/// or "the encoding ISO-8859-16 is not supported".
TORVIBASE_EXPORT QString logText(const sBadBytes &badBytes);
/// How many texts and byte arrays this process has parsed.
[[nodiscard]] TORVIBASE_EXPORT quint64 parseCount();

/// The node that holds a value's text (not empty, holdable) so that it reads back exactly.
TORVIBASE_EXPORT QDomNode textNode(QDomDocument &document, const QString &text);
/// Whether textNode holds the text as a CDATA section.
TORVIBASE_EXPORT bool isCDataText(QStringView text);
/// Appends text escaped as text() writes it: in an attribute also the quote and the blanks a
/// reader would normalise.
TORVIBASE_EXPORT void appendEscaped(QString &out, QStringView text, bool attribute);
/// The document's text without a declaration, indented as QDom's toString(indent) indents
/// it, except that nothing is added inside an element without child elements, whose blanks
/// are part of its value, nor inside one with text beside its child elements: parse reads
/// back every text and node of what parse built. Attributes go in the order of their names,
/// so the same document gives the same bytes in every process.
TORVIBASE_EXPORT QString text(const QDomDocument &document, int indent);
} // namespace NXmlDocument
