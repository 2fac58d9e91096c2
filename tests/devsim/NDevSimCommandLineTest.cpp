/*
 * Checks how the simulator's command line turns into a set-up, then runs the real program as a
 * child process. The parser tests go through a local parse() and compare its result, the filled
 * sDevSimSetup and the message; fault texts are also given straight to parseFault. The program
 * tests read the child's output through pipes and compare its exit code. One of them also talks to
 * the child over the port whose path it prints, ends it with SIGTERM and loads the state it wrote.
 */
#include "CDevSimFixture.h"

#include "NDevSimCommandLine.h"
#include "NDevSimStateFile.h"
#include "NDevSimTypes.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace NDevSimTest;

namespace
{
// Puts a program name in front because, as with argv, the first entry is not taken as an option;
// without it the first real option would be lost.
NDevSimCommandLine::EResult parse(const QStringList &options, sDevSimSetup *setup,
                                  QString *message)
{
    return NDevSimCommandLine::parse(QStringList{QStringLiteral("devsim")} + options, setup,
                                     message);
}
} // namespace

TEST(NDevSimCommandLine, DefaultsPlayAProtocol2DeviceWithPacing)
{
    sDevSimSetup setup;
    QString message;
    ASSERT_EQ(parse({}, &setup, &message), NDevSimCommandLine::EResult::Run)
        << message.toStdString();
    // Without --article the state equals that of 047.80.3115A, so a change of the default article
    // has to be made here too.
    EXPECT_EQ(setup.state, stateOf(QStringLiteral("047.80.3115A")));
    EXPECT_TRUE(setup.config.pacing);
    EXPECT_EQ(setup.config.unlockCode, QByteArray("0000"));
    EXPECT_EQ(setup.config.revertAfter, 2000ms);
    EXPECT_TRUE(setup.faults.empty());
}

TEST(NDevSimCommandLine, OptionsReachConfigAndState)
{
    // The values differ from the defaults checked above where those are known, for example 300 ms
    // against 2000 ms and A1B2 against 0000, so an option that is read but not stored shows.
    sDevSimSetup setup;
    QString message;
    ASSERT_EQ(parse({"--article", "047.80.3005", "--unlock-code", "A1B2", "--unlocked",
                     "--no-pacing", "--steady-values", "--boot-refuses-baud", "--revert-after",
                     "300", "--seed", "42", "--fault", "nak,count=2", "--fault",
                     "lose-bytes,rate=0.25", "--frame-drop", "900", "--answer-delay", "300",
                     "--boot-loader-start", "3400", "--firmware-start", "2500",
                     "--state-out", "/tmp/out.json"}, &setup, &message),
              NDevSimCommandLine::EResult::Run) << message.toStdString();
    EXPECT_EQ(setup.state.article, QLatin1String("047.80.3005"));
    // No --protocol-type is given, so the 1 follows from the article alone.
    EXPECT_EQ(setup.state.protocolType, 1);
    // --unlocked, --no-pacing, --steady-values and --boot-refuses-baud each switch something off:
    // giving the option makes its field false.
    EXPECT_FALSE(setup.state.locked);
    EXPECT_EQ(setup.config.unlockCode, QByteArray("A1B2"));
    EXPECT_FALSE(setup.config.pacing);
    EXPECT_FALSE(setup.config.moveActualValues);
    EXPECT_FALSE(setup.config.bootLoaderAcceptsBaudChange);
    EXPECT_EQ(setup.config.revertAfter, 300ms);
    EXPECT_EQ(setup.config.seed, 42u);
    EXPECT_EQ(setup.config.frameDrop, 900ms);
    EXPECT_EQ(setup.config.answerDelay, 300ms);
    EXPECT_EQ(setup.config.bootLoaderStart, 3400ms);
    EXPECT_EQ(setup.config.firmwareStart, 2500ms);
    // Repeated --fault options add up in the order given: "nak,count=2" becomes entry 0 and
    // "lose-bytes,rate=0.25" entry 1. The size is asserted because the next lines index the list.
    ASSERT_EQ(setup.faults.size(), 2u);
    EXPECT_EQ(setup.faults[0].first, EDevSimFault::Nak);
    EXPECT_EQ(setup.faults[0].second.count, 2);
    EXPECT_EQ(setup.faults[1].first, EDevSimFault::LoseBytes);
    EXPECT_DOUBLE_EQ(setup.faults[1].second.rate, 0.25);
    EXPECT_EQ(setup.stateOut, QLatin1String("/tmp/out.json"));
}

TEST(NDevSimCommandLine, ProtocolTypeOverridesTheLogicCode)
{
    sDevSimSetup setup;
    QString message;
    ASSERT_EQ(parse({"--article", "047.80.5023", "--protocol-type", "2"}, &setup, &message),
              NDevSimCommandLine::EResult::Run) << message.toStdString();
    EXPECT_EQ(setup.state.protocolType, 2);
    // The block follows the overriding type. For the same article without an override the state
    // file tests expect 9 bytes, so 60 shows that the state was built for type 2 and not merely
    // relabelled.
    EXPECT_EQ(setup.state.parameterBlock.size(), 60);
}

TEST(NDevSimCommandLine, EveryFaultHasAName)
{
    // Walks the enumeration by number, so Nak has to stay the first fault, Relock the last, and
    // the values between them without gaps. A fault placed after Relock is reached only when the
    // end of this loop moves with it.
    for (int value = int(EDevSimFault::Nak); value <= int(EDevSimFault::Relock); ++value) {
        const auto fault = EDevSimFault(value);
        const QString name = NDevSimCommandLine::faultName(fault);
        EXPECT_FALSE(name.isEmpty()) << value;
        // The way back from name to fault catches two faults that share one name, as a name can
        // lead to only one of them.
        EXPECT_EQ(NDevSimCommandLine::faultFromName(name), fault) << name.toStdString();
    }
}

namespace
{
// One fault text and what parsing it must give. Where ok is false the test returns before it looks
// at the remaining fields, so their Nak and zeros are only fillers.
struct sFaultTextCase
{
    const char *text;
    bool ok;
    EDevSimFault fault;
    // -1 stands for a text that names no count.
    int count;
    double rate;
    int milliseconds;
    // Has a default so that the cases whose text carries no value can leave it out.
    int value = 0;
};

class NDevSimFaultText : public testing::TestWithParam<sFaultTextCase>
{
};
} // namespace

TEST_P(NDevSimFaultText, ParsesOrNamesTheProblem)
{
    const sFaultTextCase &c = GetParam();
    EDevSimFault fault{};
    sDevSimFault setting;
    QString error;
    // Asserted, because after an unexpected refusal the comparisons below would read settings that
    // were never filled.
    ASSERT_EQ(NDevSimCommandLine::parseFault(QLatin1String(c.text), &fault, &setting, &error),
              c.ok) << error.toStdString();
    if (!c.ok) {
        // The error has to quote the whole text, such as "lose-bytes,rate=1.5", so that one of
        // several --fault options can be found from the message.
        EXPECT_TRUE(error.contains(QLatin1String(c.text))) << error.toStdString();
        return;
    }
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(setting.count, c.count);
    EXPECT_DOUBLE_EQ(setting.rate, c.rate);
    EXPECT_EQ(setting.duration.count(), c.milliseconds);
    EXPECT_EQ(setting.value, c.value);
}

// A fault can need a setting of its own: "lose-reply" stands alone, but "lose-bytes" is refused
// without a rate and "damage-reply" without a value. Numbers outside the range are refused too: a
// rate of 1.5, a value of 256 and a count of 0. So are an unknown fault, "lightning", and an
// unknown setting, "times".
INSTANTIATE_TEST_SUITE_P(Texts, NDevSimFaultText, testing::Values(
    sFaultTextCase{.text = "silent", .ok = true, .fault = EDevSimFault::Silent, .count = -1,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "wrong-counter,count=3", .ok = true,
                   .fault = EDevSimFault::WrongCounter, .count = 3, .rate = 0.0,
                   .milliseconds = 0},
    sFaultTextCase{.text = "corrupt-bytes,rate=0.5", .ok = true,
                   .fault = EDevSimFault::CorruptBytes, .count = -1, .rate = 0.5,
                   .milliseconds = 0},
    sFaultTextCase{.text = "delay-reply,ms=1500,count=2", .ok = true,
                   .fault = EDevSimFault::DelayReply, .count = 2, .rate = 0.0,
                   .milliseconds = 1500},
    sFaultTextCase{.text = "gap-midway,ms=60", .ok = true, .fault = EDevSimFault::GapMidway,
                   .count = -1, .rate = 0.0, .milliseconds = 60},
    sFaultTextCase{.text = "cut-link", .ok = true, .fault = EDevSimFault::CutLink, .count = -1,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "ignore-locked", .ok = true, .fault = EDevSimFault::IgnoreLocked,
                   .count = -1, .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "relock,count=2", .ok = true, .fault = EDevSimFault::Relock, .count = 2,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "lose-request,count=1", .ok = true,
                   .fault = EDevSimFault::LoseRequest, .count = 1, .rate = 0.0,
                   .milliseconds = 0},
    sFaultTextCase{.text = "lose-reply", .ok = true, .fault = EDevSimFault::LoseReply,
                   .count = -1, .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "damage-reply,value=63,count=1", .ok = true,
                   .fault = EDevSimFault::DamageReply, .count = 1, .rate = 0.0,
                   .milliseconds = 0, .value = 63},
    sFaultTextCase{.text = "damage-reply", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "damage-reply,value=256", .ok = false, .fault = EDevSimFault::Nak,
                   .count = 0, .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "lightning", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "lose-bytes", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "lose-bytes,rate=1.5", .ok = false, .fault = EDevSimFault::Nak,
                   .count = 0, .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "delay-answer", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "nak,count=0", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0},
    sFaultTextCase{.text = "nak,times=2", .ok = false, .fault = EDevSimFault::Nak, .count = 0,
                   .rate = 0.0, .milliseconds = 0}));

TEST(NDevSimCommandLine, BadArgumentsAreRefusedWithAReason)
{
    // Each entry pairs the options with a text the message must contain, so it is not enough to
    // fail: the reason has to point at the option or word at fault. Several numbers lie just past
    // a limit, such as 1001 for --answer-delay and 10001 for --boot-loader-start. --frame-drop is
    // tried on both sides, with 49 and 1001.
    const std::vector<std::pair<QStringList, const char *>> cases = {
        {{"--article", "047.80.1005"}, "protocol type"},
        {{"--article", "banana"}, "banana"},
        {{"--protocol-type", "256"}, "--protocol-type"},
        {{"--unlock-code", "12345"}, "--unlock-code"},
        {{"--locked-write", "ignore"}, "locked-write"},
        {{"--revert-after", "0"}, "--revert-after"},
        {{"--frame-drop", "49"}, "--frame-drop"},
        {{"--frame-drop", "1001"}, "--frame-drop"},
        {{"--answer-delay", "1001"}, "--answer-delay"},
        {{"--boot-loader-start", "10001"}, "--boot-loader-start"},
        {{"--firmware-start", "-1"}, "--firmware-start"},
        {{"--seed=-1"}, "--seed"},
        {{"--bogus"}, "bogus"},
        {{"extra"}, "extra"},
    };
    for (const auto &[options, mentions] : cases) {
        // Set-up and message are new for each case, so a text left by one case cannot satisfy the
        // check of the next.
        sDevSimSetup setup;
        QString message;
        EXPECT_EQ(parse(options, &setup, &message), NDevSimCommandLine::EResult::Failed)
            << options.join(u' ').toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(mentions))) << message.toStdString();
    }
}

TEST(NDevSimCommandLine, StateInLoadsOverTheArticleDefaults)
{
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("in.json"));
    // Neither the article nor the password is the default and no --article is given, so equality
    // below can come only from the file.
    sDevSimState saved = stateOf(QStringLiteral("047.82.1005A"));
    saved.password = QStringLiteral("xyz");
    ASSERT_TRUE(NDevSimStateFile::save(file, saved));
    sDevSimSetup setup;
    QString message;
    ASSERT_EQ(parse({"--state-in", file}, &setup, &message), NDevSimCommandLine::EResult::Run)
        << message.toStdString();
    EXPECT_EQ(setup.state, saved);

    // The same path now gets a lone brace, which is not complete JSON; WriteOnly drops the former
    // content.
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    // Closing flushes the buffered byte; before that the parser could still find an empty file.
    broken.close();
    EXPECT_EQ(parse({"--state-in", file}, &setup, &message), NDevSimCommandLine::EResult::Failed);
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
}

TEST(NDevSimCommandLine, HelpNamesTheFaults)
{
    sDevSimSetup setup;
    QString message;
    // Help is a result of its own, and its text comes back through message, where the test can
    // search it.
    EXPECT_EQ(parse({"--help"}, &setup, &message), NDevSimCommandLine::EResult::Help);
    EXPECT_TRUE(message.contains(QLatin1String("gap-after-length"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("relock"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("8N1"))) << message.toStdString();
}

TEST(NDevSimCommandLine, HelpListsEveryDeviceTypeWithAnArticleThatPlaysIt)
{
    sDevSimSetup setup;
    QString help;
    ASSERT_EQ(parse({"--help"}, &setup, &help), NDevSimCommandLine::EResult::Help);
    const QList<sDevSimType> types = NDevSimTypes::knownTypes();
    ASSERT_FALSE(types.isEmpty());
    for (const sDevSimType &type : types) {
        // Picks the help line of this article. The blank after %1 keeps 047.80.3115 from matching
        // a line for 047.80.3115A, and value(0) gives an empty string when no line matches, so the
        // checks fail with a message instead of indexing an empty list.
        const QString line =
            help.split(u'\n').filter(QStringLiteral("  %1 ").arg(type.article)).value(0);
        EXPECT_TRUE(line.contains(QStringLiteral("logic code %1").arg(type.logicCode)))
            << type.article.toStdString() << "\n" << help.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("protocol type %1").arg(type.protocolType)))
            << line.toStdString();
        QString message;
        // The listed article must also be accepted as an option, so the help cannot offer one that
        // the parser refuses.
        EXPECT_EQ(parse({"--article", type.article}, &setup, &message),
                  NDevSimCommandLine::EResult::Run)
            << message.toStdString();
    }
}

namespace
{
// The devsim program as a child, started with plain fork and exec.
class CChildProgram
{
public:
    // A test that stops at a failed ASSERT leaves its child running, so it is killed here, and
    // waitpid() then reaps it so that no zombie remains. The test for m_pid > 0 matters: after a
    // successful wait() it is -1, and kill() takes -1 as every process the caller may signal.
    ~CChildProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_out, m_err}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // Forks and lets the child replace itself with the program, while the parent keeps the read
    // ends of two pipes. It overwrites the process number and both descriptors, so use it once for
    // each object.
    bool start(const QStringList &arguments)
    {
        int out[2];
        int err[2];
        // Close-on-exec keeps the pipes' own descriptors out of the program; dup2() clears that
        // flag on the copies that become its standard output and error. The error pipe is also
        // non-blocking, which readError() relies on.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        // argv holds only pointers into these arrays, so storage is filled completely before the
        // pointers are taken and lives until after the fork. Building both beforehand leaves the
        // child nothing to allocate between fork and exec.
        std::vector<QByteArray> storage{QByteArray(DEVSIM_PROGRAM)};
        for (const QString &argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        // execv() finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // The child goes past execv() only when that fails; _exit(127) then ends it without
        // running the exit handlers it inherited from the test program. The parent closes its
        // copies of the write ends, because a pipe reports end of file only once no writer is
        // left.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
        // fork() gives -1 on failure, which becomes false here.
        return m_pid > 0;
    }

    /// The first line of its standard output.
    QString readLine(std::chrono::milliseconds deadline)
    {
        QByteArray line;
        const auto end = std::chrono::steady_clock::now() + deadline;
        // Reads single bytes so that nothing behind the line end is taken from the pipe. Each poll
        // lasts at most 10 ms, which keeps the deadline in view while the program is silent. At
        // the deadline or at end of file, what came so far is returned, possibly nothing.
        while (!line.endsWith('\n') && std::chrono::steady_clock::now() < end) {
            pollfd watched{m_out, POLLIN, 0};
            if (::poll(&watched, 1, 10) <= 0)
                continue;
            char byte = 0;
            if (::read(m_out, &byte, 1) != 1)
                break;
            line.append(byte);
        }
        return QString::fromLocal8Bit(line).trimmed();
    }

    // Takes what is in the pipe now and never waits: read() gives -1 when the pipe is empty and 0
    // when the writer is gone, and both end the loop. Call it after wait() to get the complete
    // text.
    QByteArray readError()
    {
        QByteArray text;
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(m_err, buffer, sizeof buffer)) > 0)
            text.append(buffer, int(got));
        return text;
    }

    // Needs a child that wait() has not yet reaped, since m_pid is -1 afterwards.
    void signal(int number) { ::kill(m_pid, number); }

    /// The exit code, or -1 when it did not end normally within the deadline.
    int wait(std::chrono::milliseconds deadline)
    {
        int status = 0;
        // With WNOHANG waitpid() returns 0 while the child runs and its number once it has ended.
        // After a timeout m_pid is kept, so the destructor can still kill the child.
        const bool ended = waitUntil([this, &status] {
            return ::waitpid(m_pid, &status, WNOHANG) == m_pid;
        }, deadline);
        if (!ended)
            return -1;
        // The system may give a reaped number to another process, so it is forgotten at once.
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // -1 means no child, and likewise no descriptor in the two fields below.
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};
} // namespace

// The program itself: path on the first line, a real answer, state written at SIGTERM.
TEST(CDevSimProgram, ServesUntilTerminatedAndWritesItsState)
{
    QTemporaryDir directory;
    const QString stateOut = directory.filePath(QStringLiteral("out.json"));
    CChildProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--article"), QStringLiteral("047.80.7105A"),
                               QStringLiteral("--no-pacing"), QStringLiteral("--state-out"),
                               stateOut}));
    const QString path = program.readLine(5000ms);
    CDevSimTestPort port;
    ASSERT_TRUE(port.open(path, 19200)) << path.toStdString();
    // The byte 5 sent here is expected as activeMotorSet in the saved state at the end, which ties
    // the serial exchange to the file.
    ASSERT_TRUE(port.write(request(1, 27, QByteArray(1, char(5)))));
    EXPECT_EQ(port.read(1, LINE_DEADLINE), QByteArray(1, char(ACK)));
    ASSERT_TRUE(port.write(request(2, 55)));
    // read() returns fewer bytes at its deadline, so the size check catches a short answer.
    EXPECT_EQ(port.read(1 + 28, LINE_DEADLINE).size(), 1 + 28);
    ASSERT_TRUE(port.write(QByteArray(1, char(ACK))));
    port.close();

    program.signal(SIGTERM);
    // The state is loaded only after the program has ended, because it is written in response to
    // the signal.
    EXPECT_EQ(program.wait(5000ms), 0) << program.readError().toStdString();
    sDevSimState saved;
    ASSERT_TRUE(NDevSimStateFile::load(stateOut, &saved));
    EXPECT_EQ(saved.article, QLatin1String("047.80.7105A"));
    EXPECT_EQ(saved.activeMotorSet, 5);
}

TEST(CDevSimProgram, RefusesBadArgumentsWithExitCode2)
{
    CChildProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--fault"), QStringLiteral("thunder")}));
    // Waiting for the end first makes sure the whole error text is in the pipe before readError(),
    // which does not wait.
    EXPECT_EQ(program.wait(5000ms), 2);
    EXPECT_TRUE(program.readError().contains("thunder"));
    // Standard output must stay empty, as its first line is read as the path of a port.
    EXPECT_TRUE(program.readLine(100ms).isEmpty());
}
