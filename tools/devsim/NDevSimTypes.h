#pragma once

#include "sDevSimState.h"
#include "sDevSimType.h"

#include <QList>
#include <QString>

// The device types the simulator can play, and their plausible start-up state.
namespace NDevSimTypes
{
constexpr int P2_PARAMETER_BLOCK_LENGTH = 60;
constexpr int P1_PARAMETER_BLOCK_LENGTH = 9;
constexpr int P2_MOTOR_SET_LENGTH = 86;
constexpr int P1_MOTOR_SET_LENGTH = 51;
constexpr int EXCHANGE_LENGTH = 11;        ///< index 71 and 73 data
constexpr int ARTICLE_LENGTH = 14;
constexpr int DEFAULT_BAUD_RATE = 19200;

/// One type per logic code, each with an example article number.
QList<sDevSimType> knownTypes();
/// A negative protocol type takes the one of the article's logic code; an article without
/// a logic code needs an explicit one.
[[nodiscard]] bool identify(const QString &article, int protocolType, sDevSimType *type,
                            QString *errorText = nullptr);
sDevSimState defaultState(const sDevSimType &type);

/// 1 for the reported protocol types 0 and 1, else 2.
int telegramProtocol(int protocolType);
/// Address bytes of a firmware record: S1 (2) below print code 16, S3 (4) from it.
int recordAddressWidth(quint8 printCode);
int parameterBlockLength(int protocol);
int motorSetLength(int protocol);
bool isBaudRate(int baud);
/// Whether the state can be played: lengths of blocks and texts, ranges.
[[nodiscard]] bool checkState(const sDevSimState &state, QString *errorText = nullptr);
} // namespace NDevSimTypes
