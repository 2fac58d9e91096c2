#pragma once

#include "CqvnDeviceOperations.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The device operations without a thread or a link. calls(): every operation asked for, as
// "name" or "name arguments"; result(name, value): what that operation gives (0 unless set);
// during: run inside every call, where a real operation would exchange telegrams; answer:
// the bytes of the measurement and debug exchanges; errors: the entries getErrorList adds;
// identity: what getDeviceIdentity gives (not a call: it sends nothing); exclusiveCalls():
// the calls made inside runExclusive, which is not a call itself; sections(): how many
// runExclusive ran; announcements(): the number of calls made before each announceExclusive,
// which is not a call either.
class CFakeDeviceOperations : public CqvnDeviceOperations
{
public:
    int isDevOnline() override { return _call(QStringLiteral("isDevOnline"), online); }
    int isInBootloader() override
    {
        return _call(QStringLiteral("isInBootloader"), BOOTLOADER_NOT_RUNNING);
    }
    int setDeviceData(quint8 index, QByteArrayView data) override
    {
        return _call(QStringLiteral("setDeviceData %1 %2").arg(index).arg(_hex(data)));
    }
    int setDeviceData(E2180Command index, QByteArrayView data, QByteArray &answerBytes,
                      int &answerLength) override
    {
        answerBytes = answer.left(answerLength);
        answerLength = int(answerBytes.size());
        return _call(QStringLiteral("request %1 %2").arg(int(index)).arg(_hex(data)));
    }
    int readActStatus() override { return _call(QStringLiteral("readActStatus")); }
    int getProtocollType(int &type) override
    {
        type = protocolType;
        return _call(QStringLiteral("getProtocollType"));
    }
    int setMeasureData(QByteArrayView data, QByteArray *answerBytes, int &answerLength) override
    {
        return _exchange(QStringLiteral("setMeasureData"), data, answerBytes, answerLength);
    }
    QString getErrorText(unsigned int code) override
    {
        (void)_call(QStringLiteral("getErrorText %1").arg(code));
        return QStringLiteral("error %1").arg(code);
    }
    int getErrorList(QList<NSTypeDef::sErrorNum> *list) override
    {
        const int result = _call(QStringLiteral("getErrorList"));
        if (list && result == 0)
            list->append(errors);
        return result;
    }
    int getWduInfos() override { return _call(QStringLiteral("getWduInfos")); }
    int getDeviceNumber() override { return _call(QStringLiteral("getDeviceNumber")); }
    int getHardwareConfig() override { return _call(QStringLiteral("getHardwareConfig")); }
    sDeviceIdentity getDeviceIdentity() override { return identity; }
    int getWduCtrlSrc() override { return _call(QStringLiteral("getWduCtrlSrc")); }
    int setWduCtrlSrc() override { return _call(QStringLiteral("setWduCtrlSrc")); }
    int writeMotorDataToDevice(int motorSet) override
    {
        return _call(QStringLiteral("writeMotorDataToDevice %1").arg(motorSet));
    }
    int saveMotorDataInDevice() override { return _call(QStringLiteral("saveMotorDataInDevice")); }
    int downLoadFirmware(const QString &file) override
    {
        return _call(QStringLiteral("downLoadFirmware ") + file);
    }
    int setDebugData(QByteArrayView data, QByteArray *answerBytes, int &answerLength) override
    {
        return _exchange(QStringLiteral("setDebugData"), data, answerBytes, answerLength);
    }
    int askForConverterState() override
    {
        return _call(QStringLiteral("askForConverterState"), CONVERTER_GO_ON);
    }

    int runExclusive(const std::function<int()> &calls) override
    {
        if (m_exclusiveDepth == 0)
            ++m_sections;
        ++m_exclusiveDepth;
        const int result = calls();
        --m_exclusiveDepth;
        return result;
    }
    void announceExclusive() override { m_announcements.append(int(m_calls.size())); }

    /// The result of the operation of that name (the first word of its call).
    void result(const QString &name, int value) { m_results.insert(name, value); }
    const QStringList &calls() const { return m_calls; }
    const QStringList &exclusiveCalls() const { return m_exclusiveCalls; }
    int sections() const { return m_sections; }
    const QList<int> &announcements() const { return m_announcements; }

    int online = DEV_ONLINE;
    int protocolType = 2;
    QByteArray answer;
    QList<NSTypeDef::sErrorNum> errors;
    sDeviceIdentity identity;
    std::function<void()> during;

private:
    int _call(const QString &call, int otherwise = 0)
    {
        m_calls.append(call.trimmed());
        if (m_exclusiveDepth > 0)
            m_exclusiveCalls.append(call.trimmed());
        if (during)
            during();
        return m_results.value(call.section(u' ', 0, 0), otherwise);
    }
    int _exchange(const QString &name, QByteArrayView data, QByteArray *answerBytes,
                  int &answerLength)
    {
        answerLength = COMM_DEBUGDATA_LENGTH;
        const int result = _call(name + u' ' + _hex(data));
        if (!answerBytes || data.size() != COMM_DEBUGDATA_LENGTH)
            return 1;
        *answerBytes = answer.leftJustified(COMM_DEBUGDATA_LENGTH, '\0', true);
        return result;
    }
    static QString _hex(QByteArrayView data)
    {
        return QString::fromLatin1(data.toByteArray().toHex());
    }

    QStringList m_calls;
    QStringList m_exclusiveCalls;
    int m_exclusiveDepth = 0;
    int m_sections = 0;
    QList<int> m_announcements;
    QHash<QString, int> m_results;
};
