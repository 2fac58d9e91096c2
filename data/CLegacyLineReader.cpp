/*
 * Hands out a byte buffer piece by piece: it finds the line feed within the limit, moves the
 * position past the piece, then cuts and decodes it. The position moves before the cut, so text
 * behind a carriage return or zero byte is dropped with its piece.
 */
#include "CLegacyLineReader.h"

#include "CLoadSaveFile.h"

#include "NCodePage1252.h"

#include <algorithm>
#include <cstring>
#include <utility>

CLegacyLineReader::CLegacyLineReader(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

bool CLegacyLineReader::readLine(QString &line, int maxLength)
{
    // At least one byte per piece, so the position advances on each pass and the loop ends.
    const qsizetype limit = std::max(maxLength, 1);
    while (m_position < m_bytes.size()) {
        // Like fgets: up to the limit, and the line feed is part of the piece when it fits.
        const qsizetype rest = std::min(limit, m_bytes.size() - m_position);
        const char *start = m_bytes.constData() + m_position;
        const auto *feed = static_cast<const char *>(std::memchr(start, '\n', size_t(rest)));
        const qsizetype length = feed != nullptr ? feed - start + 1 : rest;
        QByteArray piece = m_bytes.mid(m_position, length);
        m_lineStart = m_position;
        m_position += length;
        CLoadSaveFile::clearString(piece);
        if (!piece.isEmpty()) {
            line = NCodePage1252::decode(piece);
            return true;
        }
    }
    return false;
}

void CLegacyLineReader::setPosition(qsizetype position)
{
    m_position = std::clamp<qsizetype>(position, 0, m_bytes.size());
}
