/*
 * Turns the simulator's command line into a setup: a device state, a configuration, a list of
 * faults and a path for the final state. One table pairs each fault with its name on the command
 * line and the settings it requires; the lookups in both directions, the fault parser and the help
 * text all read it, so they agree. The state is built in order: from the device type, then the
 * unlock option, then a state file. The first problem ends the parsing with a message, and the
 * caller's setup is written only once everything has passed. Nothing here prints or exits; the
 * result tells the caller whether to run, show help or report a failure.
 */
#include "NDevSimCommandLine.h"

#include "NDevSimStateFile.h"
#include "NDevSimTypes.h"

#include <QCommandLineParser>

#include <array>
#include <limits>

namespace
{
// One row of the fault table. The needs flags name the settings without which parseFault() refuses
// the fault; they do not stop other settings from being given.
struct sFaultName
{
    EDevSimFault fault;
    // Compared exactly, case included, so it must be unique in the table and hold neither a comma,
    // which ends the name in a --fault text, nor outer blanks, which are trimmed from the input.
    const char *name;
    bool needsRate;
    bool needsDuration;
    // Defaults to false, so that only damage-reply, which has to know the byte to send, spells it
    // out.
    bool needsValue = false;
};

// Holds a row for every EDevSimFault value. A new fault needs its row and a larger size: too small
// a size does not compile, but one larger than the number of rows compiles and leaves a zeroed
// row, which has a null name and stands for Nak, the enumerator with value 0.
constexpr std::array<sFaultName, 19> FAULT_NAMES = {{
    {EDevSimFault::Nak, "nak", false, false},
    {EDevSimFault::Silent, "silent", false, false},
    {EDevSimFault::WrongCounter, "wrong-counter", false, false},
    {EDevSimFault::LongAnswer, "long-answer", false, false},
    {EDevSimFault::ShortAnswer, "short-answer", false, false},
    {EDevSimFault::BadChecksum, "bad-checksum", false, false},
    {EDevSimFault::LoseBytes, "lose-bytes", true, false},
    {EDevSimFault::CorruptBytes, "corrupt-bytes", true, false},
    {EDevSimFault::DelayReply, "delay-reply", false, true},
    {EDevSimFault::DelayAnswer, "delay-answer", false, true},
    {EDevSimFault::DelayResend, "delay-resend", false, true},
    {EDevSimFault::GapAfterLength, "gap-after-length", false, true},
    {EDevSimFault::GapMidway, "gap-midway", false, true},
    {EDevSimFault::CutLink, "cut-link", false, false},
    {EDevSimFault::IgnoreLocked, "ignore-locked", false, false},
    {EDevSimFault::Relock, "relock", false, false},
    {EDevSimFault::LoseRequest, "lose-request", false, false},
    {EDevSimFault::DamageReply, "damage-reply", false, false, true},
    {EDevSimFault::LoseReply, "lose-reply", false, false},
}};

// This and the next two limits are inclusive. The help texts and error messages below repeat them
// as plain text, so a change here must be made there too.
constexpr qint64 MINIMUM_FRAME_DROP_MS = 50;
constexpr qint64 MAXIMUM_WAIT_MS = 1000;     ///< the protocol's answer window
constexpr qint64 MAXIMUM_START_MS = 10000;   ///< a boot loader or firmware starting late

// Goes through the same identify() call as an article the user gives, so it must stay a type that
// NDevSimTypes knows, or a start without --article fails.
const QString DEFAULT_ARTICLE = QStringLiteral("047.80.3115A");

// Linear search by value; null when the fault has no row, which callers must rule out or handle.
const sFaultName *entryOf(EDevSimFault fault)
{
    for (const sFaultName &entry : FAULT_NAMES) {
        if (entry.fault == fault)
            return &entry;
    }
    return nullptr;
}

QString faultList()
{
    QStringList names;
    for (const sFaultName &entry : FAULT_NAMES)
        names << QLatin1String(entry.name);
    return names.join(QStringLiteral(", "));
}

/// The device types to play, one line each, for the help text.
QString typeList()
{
    QStringList lines{QStringLiteral("Device types (--article, with an example article each):")};
    for (const sDevSimType &type : NDevSimTypes::knownTypes()) {
        // The article number is cut at its dots: 047.80.3115A gives series 80 from the second part
        // and type 31 from the first two characters of the third.
        const QString series = type.article.section(u'.', 1, 1);
        const QString deviceType = type.article.section(u'.', 2, 2).left(2);
        lines << QStringLiteral("  %1  series %2 type %3, logic code %4, protocol type %5, "
                                "print code %6")
                     .arg(type.article, -14)
                     .arg(series, deviceType)
                     .arg(type.logicCode)
                     .arg(type.protocolType)
                     .arg(type.printCode);
    }
    return lines.join(u'\n') + u'\n';
}

// Reads a decimal whole number within inclusive limits. Empty text, trailing characters and
// numbers too large for 64 bits fail in toLongLong(), and on failure *value keeps what it had. The
// 64-bit type lets one function serve limits up to the full unsigned 32-bit range of the seed.
bool toInt(const QString &text, qint64 minimum, qint64 maximum, qint64 *value)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}
} // namespace

// Gives a null string for a value without a row. For the others, faultFromName() turns the name
// back into the same fault.
QString NDevSimCommandLine::faultName(EDevSimFault fault)
{
    const sFaultName *entry = entryOf(fault);
    return entry ? QLatin1String(entry->name) : QString();
}

// Expects the bare name without settings or blanks; parseFault() splits and trims before it calls
// this.
std::optional<EDevSimFault> NDevSimCommandLine::faultFromName(const QString &name)
{
    for (const sFaultName &entry : FAULT_NAMES) {
        if (name == QLatin1String(entry.name))
            return entry.fault;
    }
    return std::nullopt;
}

// Reads NAME[,key=value...]. For example, "corrupt-bytes,rate=0.1,count=3" splits into three
// parts: the name finds its row, the loop stores rate 0.1 and count 3, and the check for the
// required rate passes. "delay-reply" alone fails with "needs ms=M". The two outputs must not be
// null and stay untouched on failure; errorText may be null.
bool NDevSimCommandLine::parseFault(const QString &text, EDevSimFault *fault,
                                    sDevSimFault *setting, QString *errorText)
{
    auto fail = [errorText, &text](const QString &problem) {
        // Both arguments go into one arg() call, so a percent marker typed by the user inside the
        // text is not replaced by the problem.
        if (errorText)
            *errorText = QStringLiteral("--fault %1: %2").arg(text, problem);
        return false;
    };
    // Splitting gives at least one part even for empty text, so front() below exists; an empty
    // name then fails as an unknown fault.
    const QStringList parts = text.split(u',');
    const std::optional<EDevSimFault> named = faultFromName(parts.front().trimmed());
    if (!named)
        return fail(QStringLiteral("unknown fault; known are %1").arg(faultList()));
    // The name was just found in the same table, so entryOf() cannot return null here.
    const sFaultName &entry = *entryOf(*named);
    // Settings not given keep the defaults of sDevSimFault. No key sets a request index, so a
    // fault from the command line keeps the default there as well.
    sDevSimFault result;
    bool hasRate = false;
    bool hasDuration = false;
    bool hasValue = false;
    for (const QString &part : parts.mid(1)) {
        const QString key = part.section(u'=', 0, 0).trimmed();
        // Takes everything after the first equals sign, so "ms=1=2" gives "1=2" and fails as a
        // number. A key without an equals sign gives an empty value, which fails the same way.
        // When a key is repeated, the last value stays.
        const QString value = part.section(u'=', 1).trimmed();
        qint64 number = 0;
        if (key == QLatin1String("count")) {
            // The lower limit is 1, so the endless count of -1 cannot be typed. The upper limit
            // makes the conversion to int below lossless.
            if (!toInt(value, 1, std::numeric_limits<int>::max(), &number))
                return fail(QStringLiteral("count must be a whole number from 1"));
            result.count = int(number);
        } else if (key == QLatin1String("rate")) {
            bool ok = false;
            result.rate = value.toDouble(&ok);
            if (!ok || result.rate < 0.0 || result.rate > 1.0)
                return fail(QStringLiteral("rate must be a number from 0 to 1"));
            hasRate = true;
        } else if (key == QLatin1String("ms")) {
            if (!toInt(value, 0, std::numeric_limits<int>::max(), &number))
                return fail(QStringLiteral("ms must be a whole number from 0"));
            result.duration = std::chrono::milliseconds(number);
            hasDuration = true;
        } else if (key == QLatin1String("value")) {
            if (!toInt(value, 0, 255, &number))
                return fail(QStringLiteral("value must be a whole number from 0 to 255"));
            result.value = int(number);
            hasValue = true;
        } else {
            // A trailing comma ends here too: "nak," has an empty second part and so an empty key.
            return fail(QStringLiteral("unknown setting \"%1\"; use count=, rate=, ms= or "
                                       "value=").arg(key));
        }
    }
    // Checked after the loop because the settings may come in any order. The flags record that a
    // key was given, since a given 0 is valid for each of the three and could not be told from a
    // missing one by its value.
    if (entry.needsRate && !hasRate)
        return fail(QStringLiteral("needs rate=R"));
    if (entry.needsDuration && !hasDuration)
        return fail(QStringLiteral("needs ms=M"));
    if (entry.needsValue && !hasValue)
        return fail(QStringLiteral("needs value=V"));
    *fault = *named;
    *setting = result;
    return true;
}

// The first argument is taken as the program name, as QCommandLineParser expects. Both pointers
// must be valid: message is written for Help and Failed and left alone for Run, setup is written
// for Run only.
NDevSimCommandLine::EResult NDevSimCommandLine::parse(const QStringList &arguments,
                                                      sDevSimSetup *setup, QString *message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays a KR5x converter drive on a pseudo-terminal and prints its path on the first "
        "line of its output; runs until SIGINT or SIGTERM. Like a real drive it answers only "
        "while the program's line settings match its own (19200 Bd 8N1 at the start); it "
        "leaves setting them to the program."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption article(QStringLiteral("article"),
        QStringLiteral("Article number of the device (default %1); gives logic code, protocol "
                       "and print code.").arg(DEFAULT_ARTICLE), QStringLiteral("number"),
        DEFAULT_ARTICLE);
    const QCommandLineOption protocolType(QStringLiteral("protocol-type"),
        QStringLiteral("Protocol type the device reports (0-255), instead of its logic code's."),
        QStringLiteral("type"));
    const QCommandLineOption unlockCode(QStringLiteral("unlock-code"),
        QStringLiteral("Protocol 1: the 4-character unlock code (default 0000). While locked "
                       "the device refuses parameter and motor-set writes with NAK."),
        QStringLiteral("code"), QStringLiteral("0000"));
    const QCommandLineOption unlocked(QStringLiteral("unlocked"),
        QStringLiteral("Protocol 1: start without asking for the unlock code."));
    const QCommandLineOption noPacing(QStringLiteral("no-pacing"),
        QStringLiteral("Answer at once instead of after the wire time of the request and at "
                       "the wire speed of the baud rate."));
    const QCommandLineOption steady(QStringLiteral("steady-values"),
        QStringLiteral("Current, voltage and temperature do not vary."));
    const QCommandLineOption bootNoBaud(QStringLiteral("boot-refuses-baud"),
        QStringLiteral("The boot loader refuses baud-rate changes."));
    const QCommandLineOption revert(QStringLiteral("revert-after"),
        QStringLiteral("Back to 19200 Bd after this many ms without a valid telegram "
                       "(default 2000)."), QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption frameDrop(QStringLiteral("frame-drop"),
        QStringLiteral("Drops a partial frame after this many ms of silence, 50 to 1000 "
                       "(default 50)."), QStringLiteral("ms"), QStringLiteral("50"));
    const QCommandLineOption answerDelay(QStringLiteral("answer-delay"),
        QStringLiteral("Waits this many ms, 0 to 1000, before each answer: after its ACK, and "
                       "after a NAK before sending it again (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption bootLoaderStart(QStringLiteral("boot-loader-start"),
        QStringLiteral("After its ACK of the command to enter the boot loader, reads nothing "
                       "for this many ms, 0 to 10000, while the boot loader starts (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption firmwareStart(QStringLiteral("firmware-start"),
        QStringLiteral("After its ACK of the command to start the new firmware, reads nothing "
                       "for this many ms, 0 to 10000, while it starts (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Seed of the fault and actual-value generators (default 1)."),
        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption fault(QStringLiteral("fault"),
        QStringLiteral("Injects a fault, repeatable: NAME[,count=N][,rate=R][,ms=M][,value=V]. "
                       "Names: %1. lose-request loses a request on its way, lose-reply the "
                       "whole reply to one, damage-reply turns the ACK or NAK of one into the "
                       "byte V. Protocol 1: ignore-locked acknowledges a write while locked and "
                       "stores nothing; relock locks again after each stored write.")
            .arg(faultList()), QStringLiteral("fault"));
    const QCommandLineOption stateIn(QStringLiteral("state-in"),
        QStringLiteral("Loads the device state from this file."), QStringLiteral("file"));
    const QCommandLineOption stateOut(QStringLiteral("state-out"),
        QStringLiteral("Writes the device state to this file at the end."),
        QStringLiteral("file"));
    // The parser knows only the options registered here, so a new option must join this list
    // before isSet() or value() can find it.
    parser.addOptions({help, article, protocolType, unlockCode, unlocked, noPacing, steady,
                       bootNoBaud, revert, frameDrop, answerDelay, bootLoaderStart,
                       firmwareStart, seed, fault, stateIn, stateOut});

    auto fail = [message](const QString &text) {
        *message = text;
        return EResult::Failed;
    };
    // parse() reports errors through its return value, whereas process() would print them and end
    // the program itself.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Comes before the checks of the values, so --help works beside an unknown article or a number
    // out of range; an unknown option has already failed above.
    if (parser.isSet(help)) {
        *message = parser.helpText() + u'\n' + typeList();
        return EResult::Help;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments()
                                                                      .front()));

    sDevSimSetup result;
    // Stays -1, outside the valid 0 to 255, when --protocol-type is not given, and goes to
    // identify() like that. The variable is reused for the later options, so identify() must be
    // called before them.
    qint64 number = -1;
    if (parser.isSet(protocolType) && !toInt(parser.value(protocolType), 0, 255, &number))
        return fail(QStringLiteral("--protocol-type must be a whole number from 0 to 255"));
    sDevSimType type;
    QString error;
    if (!NDevSimTypes::identify(parser.value(article), int(number), &type, &error))
        return fail(error);
    result.state = NDevSimTypes::defaultState(type);
    if (parser.isSet(unlocked))
        result.state.locked = false;

    // One Latin-1 byte for each character. The length is checked even with --unlocked, because the
    // code is part of the configuration either way.
    const QByteArray code = parser.value(unlockCode).toLatin1();
    if (code.size() != 4 || parser.value(unlockCode).size() != 4)
        return fail(QStringLiteral("--unlock-code must have 4 characters"));
    result.config.unlockCode = code;
    // The options switch something off while the fields say that it is on, hence the negations:
    // without any option, pacing, moving values and baud changes in the boot loader are all
    // enabled.
    result.config.pacing = !parser.isSet(noPacing);
    result.config.moveActualValues = !parser.isSet(steady);
    result.config.bootLoaderAcceptsBaudChange = !parser.isSet(bootNoBaud);
    // value() gives the option's default text when it is absent, so the defaults pass through the
    // same range checks as typed values from here to the seed. A default outside its limits would
    // make every start without that option fail.
    if (!toInt(parser.value(revert), 1, std::numeric_limits<int>::max(), &number))
        return fail(QStringLiteral("--revert-after must be a whole number of ms from 1"));
    result.config.revertAfter = std::chrono::milliseconds(number);
    if (!toInt(parser.value(frameDrop), MINIMUM_FRAME_DROP_MS, MAXIMUM_WAIT_MS, &number))
        return fail(QStringLiteral("--frame-drop must be a whole number of ms from 50 to 1000"));
    result.config.frameDrop = std::chrono::milliseconds(number);
    if (!toInt(parser.value(answerDelay), 0, MAXIMUM_WAIT_MS, &number))
        return fail(QStringLiteral("--answer-delay must be a whole number of ms from 0 to 1000"));
    result.config.answerDelay = std::chrono::milliseconds(number);
    if (!toInt(parser.value(bootLoaderStart), 0, MAXIMUM_START_MS, &number))
        return fail(QStringLiteral("--boot-loader-start must be a whole number of ms from 0 to "
                                   "10000"));
    result.config.bootLoaderStart = std::chrono::milliseconds(number);
    if (!toInt(parser.value(firmwareStart), 0, MAXIMUM_START_MS, &number))
        return fail(QStringLiteral("--firmware-start must be a whole number of ms from 0 to "
                                   "10000"));
    result.config.firmwareStart = std::chrono::milliseconds(number);
    if (!toInt(parser.value(seed), 0, std::numeric_limits<quint32>::max(), &number))
        return fail(QStringLiteral("--seed must be a whole number from 0 to 4294967295"));
    result.config.seed = std::uint32_t(number);

    // values() returns each --fault in the order given. A fault named twice gives two entries
    // here, while CDevSimDrive holds one setting for each fault in its map.
    for (const QString &faultText : parser.values(fault)) {
        EDevSimFault named{};
        sDevSimFault setting;
        if (!parseFault(faultText, &named, &setting, &error))
            return fail(error);
        result.faults.emplace_back(named, setting);
    }
    // Runs after the other options have been checked and gets the state already built from the
    // article and --unlocked, so whatever the file sets replaces those.
    if (parser.isSet(stateIn) && !NDevSimStateFile::load(parser.value(stateIn), &result.state,
                                                         &error))
        return fail(error);
    // Empty without --state-out. The path is not tried here, so one that cannot be written does
    // not stop the start.
    result.stateOut = parser.value(stateOut);
    *setup = result;
    return EResult::Run;
}
