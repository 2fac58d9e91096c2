#pragma once

#include "CFakeBytePort.h"

#include "CqvnCustomComm.h"
#include "NTelegram.h"

#include "CMessageBoxRecorder.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

// The link on a fake port opened as COM129, and the bytes its tests script.
namespace NLinkFixture
{
inline const QByteArray ACK(1, char(0x06));
inline const QByteArray NAK(1, char(0x15));

inline QByteArray answerTelegram(quint8 counter, quint8 command, const QByteArray &payload,
                          quint8 source = 0x01)
{
    QByteArray telegram;
    telegram.append(char(payload.size() + 6));
    telegram.append(char(counter));
    telegram.append(char(source));
    telegram.append(char(0x6B));
    telegram.append(char(0x66));
    telegram.append(char(command));
    telegram.append(payload);
    telegram.append(char(NTelegram::checksum(telegram)));
    return telegram;
}

class LinkFixture : public testing::Test
{
protected:
    LinkFixture()
    {
        auto port = std::make_unique<CFakeBytePort>();
        m_port = port.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(port));
        EXPECT_EQ(m_link->openCOMPort("COM129"), 0);
    }

    CFakeBytePort &port() { return *m_port; }
    CqvnCustomComm &link() { return *m_link; }

    CMessageBoxRecorder m_boxes;
    CFakeBytePort *m_port = nullptr;          // owned by the link
    std::unique_ptr<CqvnCustomComm> m_link;
};

/// A status answer of five bytes, counter 1.
inline const QByteArray PAUSED = answerTelegram(1, 63, QByteArray(5, '\x03'));
/// The status request of counter 1.
inline const QByteArray STATUS_REQUEST = QByteArray::fromHex("06016B01663FE8");
} // namespace NLinkFixture
