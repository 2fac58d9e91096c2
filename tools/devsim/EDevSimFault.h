#pragma once

// What the simulator does wrong on purpose. Each fault acts a number of times (its count,
// -1 until cleared); the comment says what one time is.
enum class EDevSimFault
{
    Nak,            ///< refuses request telegrams with NAK without executing them; per telegram
    Silent,         ///< reads requests, answers nothing, executes nothing; per telegram
    WrongCounter,   ///< answers carry the request's counter plus one; per answer telegram
    LongAnswer,     ///< answers carry one payload byte more than their length; per answer
    ShortAnswer,    ///< answers carry one payload byte less than their length; per answer
    BadChecksum,    ///< answers carry a wrong checksum; per answer telegram
    LoseBytes,      ///< drops each byte it sends with the rate (seeded); per output burst
    CorruptBytes,   ///< flips one bit of each byte it sends with the rate; per output burst
    DelayReply,     ///< waits the duration before its ACK or NAK of a request; per reply
    DelayAnswer,    ///< waits the duration between its ACK and an answer; per answer telegram
    DelayResend,    ///< waits the duration more before an answer it sends again after a NAK;
                    ///< per re-sent answer
    GapAfterLength, ///< pauses the duration inside an answer after its length byte; per answer
    GapMidway,      ///< pauses the duration half-way through an answer; per answer telegram
    CutLink,        ///< the wire is cut: no byte arrives, none leaves, until cleared; with
                    ///< an index, only once the device has replied to a request of it
    LoseRequest,    ///< a request telegram vanishes on the wire before the device sees any of
                    ///< its bytes; per telegram that starts while the device waits for no
                    ///< reply (with an index, per request of it)
    DamageReply,    ///< the ACK or NAK of a request arrives as the fault's value; per reply
    LoseReply,      ///< the whole reply to a request (its ACK or NAK and the answer) is lost
                    ///< on the wire, and the device goes on as if it had arrived; per reply
    // Protocol 1: the parameter-block and motor-set writes (40, 38), which the lock guards.
    IgnoreLocked,   ///< ACKs such a write while locked and stores nothing; per write
    Relock,         ///< locks again after each such write it stored; per write
};
