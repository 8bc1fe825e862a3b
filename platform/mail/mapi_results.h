// The Simple MAPI result numbers the mail component reports, whatever delivers the message. Header only.
#pragma once

namespace qv::mail::mapi {

constexpr int LibraryMissing = -1; // no mail service to hand the message to
constexpr int Success = 0;
constexpr int UserAbort = 1;
constexpr int Failure = 2;
constexpr int LogonFailure = 3;
constexpr int DiskFull = 4;
constexpr int InsufficientMemory = 5;
constexpr int AccessDenied = 6;
constexpr int TooManySessions = 8;
constexpr int TooManyFiles = 9;
constexpr int TooManyRecipients = 10;
constexpr int AttachmentNotFound = 11;
constexpr int AttachmentOpenFailure = 12;
constexpr int AttachmentWriteFailure = 13;
constexpr int UnknownRecipient = 14;
constexpr int BadRecipientType = 15;
constexpr int TextTooLarge = 18;
constexpr int NetworkFailure = 23;
constexpr int InvalidRecipients = 25;
constexpr int NotSupported = 26;

} // namespace qv::mail::mapi
