/*
 * Plays the server side of an SMTP session and keeps the accepted messages for a test to examine.
 * serve() runs for each connection on a copy of the behaviour, reads commands line by line,
 * gathers envelope and login in a Mail, and stores it once the data has ended and no failure was
 * asked for. The Mail accessors parse the stored text only when called, through the small MIME
 * helpers at the top. Behaviour, callback, messages and received bytes are shared between threads
 * under mutex_.
 */
#include "tests/support/fake_smtp_server.h"
#include <QList>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::test {

namespace {

bool sendAll(int fd, const QByteArray& data)
{
    qsizetype off = 0;
    while (off < data.size()) {
        ssize_t n = ::send(fd, data.constData() + off, size_t(data.size() - off), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        off += n;
    }
    return true;
}

// "MAIL FROM:<a@b>" with '<' and '>' gives "a@b". The search for the end starts behind the opening
// character, so both may be the same quote. Empty when either is missing.
QByteArray between(const QByteArray& line, char open, char close)
{
    const qsizetype a = line.indexOf(open), b = line.indexOf(close, a + 1);
    return a < 0 || b < 0 ? QByteArray() : line.mid(a + 1, b - a - 1);
}

// Headers of a block (up to the first empty line), unfolded.
QList<QByteArray> headerLines(const QByteArray& block)
{
    const qsizetype end = block.indexOf("\r\n\r\n");
    QList<QByteArray> out;
    for (const QByteArray& l : block.left(end < 0 ? block.size() : end).split('\n')) {
        QByteArray line = l;
        if (line.endsWith('\r'))
            line.chop(1);
        // A line starting with a blank continues the one before: "Subject: a" followed by " b"
        // becomes "Subject: a b".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !out.isEmpty())
            out.last() += line;
        else
            out << line;
    }
    return out;
}

// The first header of that name, whatever its case. An absent header and an empty one look alike.
QByteArray headerOf(const QByteArray& block, const QByteArray& name)
{
    for (const QByteArray& l : headerLines(block)) {
        const qsizetype colon = l.indexOf(':');
        if (colon > 0 && l.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(colon + 1).trimmed();
    }
    return {};
}

// Replaces base64 words marked exactly "=?UTF-8?B?", a mark of 10 characters; other encodings stay
// as they are. "=?UTF-8?B?b2k=?=" becomes "oi". A word without its closing mark ends the loop,
// which would otherwise find it again for ever.
QByteArray decodeWords(QByteArray v)
{
    for (qsizetype a; (a = v.indexOf("=?UTF-8?B?")) >= 0;) {
        const qsizetype b = v.indexOf("?=", a + 10);
        if (b < 0)
            break;
        v = v.left(a) + QByteArray::fromBase64(v.mid(a + 10, b - a - 10)) + v.mid(b + 2);
    }
    return v;
}

// Splits a multipart message at its boundary, which must be quoted in Content-Type; without one
// the list is empty. Text before the first separator is left out.
QList<QByteArray> parts(const QByteArray& data)
{
    const QByteArray boundary = between(headerOf(data, "Content-Type"), '"', '"');
    if (boundary.isEmpty())
        return {};
    QList<QByteArray> out;
    const QByteArray sep = "--" + boundary;
    qsizetype pos = data.indexOf(sep);
    while (pos >= 0) {
        pos += sep.size();
        // Two dashes right behind the separator mark the end of the last part.
        if (data.mid(pos, 2) == "--")
            break;
        const qsizetype next = data.indexOf(sep, pos);
        // The 2 skips the CRLF that ends the separator line. With no further separator the part
        // runs to the end of the data and the loop stops.
        out << data.mid(pos + 2, (next < 0 ? data.size() : next) - pos - 2);
        pos = next;
    }
    return out;
}

QByteArray partBody(const QByteArray& part)
{
    const qsizetype end = part.indexOf("\r\n\r\n");
    const QByteArray raw = part.mid(end + 4);
    // Base64 bodies are wrapped, so the line breaks go before decoding. Under another encoding the
    // body is returned undecoded.
    if (headerOf(part, "Content-Transfer-Encoding").toLower() == "base64")
        return QByteArray::fromBase64(QByteArray(raw).replace("\r\n", ""));
    return raw;
}

} // namespace

QByteArray FakeSmtpServer::Mail::header(const QByteArray& name) const { return decodeWords(headerOf(data, name)); }

QByteArray FakeSmtpServer::Mail::bodyText() const
{
    // A text file sent as an attachment is text/plain too; the missing Content-Disposition tells
    // the body from it. A message that is not multipart gives an empty result.
    for (const QByteArray& p : parts(data))
        if (headerOf(p, "Content-Type").startsWith("text/plain") && headerOf(p, "Content-Disposition").isEmpty())
            return partBody(p);
    return {};
}

QByteArray FakeSmtpServer::Mail::attachment(QString* fileName) const
{
    for (const QByteArray& p : parts(data)) {
        const QByteArray disposition = headerOf(p, "Content-Disposition");
        if (disposition.startsWith("attachment")) {
            // Written only when an attachment is found; otherwise the caller's string keeps its
            // old value.
            if (fileName)
                *fileName = QString::fromUtf8(decodeWords(between(disposition, '"', '"')));
            return partBody(p);
        }
    }
    return {};
}

FakeSmtpServer::FakeSmtpServer(int port) : listener_(port)
{
    listener_.start([this](int fd) { serve(fd); });
}

FakeSmtpServer::~FakeSmtpServer() { stop(); }

void FakeSmtpServer::stop() { listener_.stop(); }

void FakeSmtpServer::setBehaviour(const Behaviour& b)
{
    std::lock_guard lock(mutex_);
    behaviour_ = b;
}

std::vector<FakeSmtpServer::Mail> FakeSmtpServer::mails() const
{
    std::lock_guard lock(mutex_);
    return mails_;
}

void FakeSmtpServer::onMail(std::function<void(const Mail&)> f)
{
    std::lock_guard lock(mutex_);
    onMail_ = std::move(f);
}

void FakeSmtpServer::serve(int fd)
{
    Behaviour b;
    {
        std::lock_guard lock(mutex_);
        // Copied once per connection, so setBehaviour() takes effect from the next connection on.
        b = behaviour_;
    }
    QByteArray in;
    // Twenty seconds for the whole session, not for each line.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Next line (without CRLF); false when the line is gone or the time is up.
    auto readLine = [&](QByteArray& line) {
        for (;;) {
            const qsizetype nl = in.indexOf("\r\n");
            if (nl >= 0) {
                line = in.left(nl);
                // Bytes behind the CRLF stay for the next call, so commands that arrive together
                // are still handled one at a time.
                in.remove(0, nl + 2);
                return true;
            }
            // The size limit, 33554432 bytes, applies to what is buffered without a complete line.
            if (listener_.stopping() || std::chrono::steady_clock::now() > deadline || in.size() > (32 << 20))
                return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[8192];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            in.append(buf, n);
            std::lock_guard lock(mutex_);
            received_.append(buf, n);
        }
    };
    auto reply = [&](const QByteArray& r) { return sendAll(fd, r + "\r\n"); };

    // Lives as long as the connection, so a login also counts for later messages sent on it.
    Mail mail;
    if (!reply("220 fake-smtp ESMTP"))
        return;
    QByteArray line;
    while (readLine(line)) {
        const QByteArray verb = line.left(4).toUpper();
        // The verb is in upper case, so dropAt must be too. DATA is left out here because its drop
        // comes after the message has arrived.
        if (!b.dropAt.isEmpty() && verb == b.dropAt && verb != "DATA")
            return;
        if (verb == "EHLO") {
            reply("250-fake-smtp\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME");
        } else if (verb == "HELO") {
            reply("250 fake-smtp");
        } else if (verb == "AUTH") {
            const QList<QByteArray> w = line.split(' ');
            if (w.value(1).toUpper() == "PLAIN") {
                QByteArray token = w.value(2);
                // The client may send the token with the command or wait for the 334 prompt.
                if (token.isEmpty()) {
                    reply("334 ");
                    if (!readLine(token))
                        return;
                }
                // The decoded token has three fields split by NUL bytes. An empty first field,
                // "ana" and "x" make the user "ana" and the password "x".
                const QList<QByteArray> f = QByteArray::fromBase64(token).split('\0');
                mail.authUser = f.value(1);
                mail.authPassword = f.value(2);
            } else if (w.value(1).toUpper() == "LOGIN") {
                QByteArray u = w.value(2), p;
                if (u.isEmpty()) {
                    reply("334 VXNlcm5hbWU6");
                    if (!readLine(u))
                        return;
                }
                reply("334 UGFzc3dvcmQ6");
                if (!readLine(p))
                    return;
                mail.authUser = QByteArray::fromBase64(u);
                mail.authPassword = QByteArray::fromBase64(p);
            } else {
                reply("504 5.5.4 mecanismo desconhecido");
                // Skips the common login reply below, since this AUTH has been answered already.
                continue;
            }
            // Any credentials pass unless refuseLogin is set. They are kept in both cases, so a
            // test can compare them.
            reply(b.refuseLogin ? "535 5.7.8 Authentication credentials invalid" : "235 2.7.0 Authentication successful");
        } else if (verb == "MAIL") {
            mail.mailFrom = between(line, '<', '>');
            reply(b.failCommand == "MAIL" ? b.failReply : "250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            mail.rcptTo.push_back(between(line, '<', '>'));
            reply(b.failCommand == "RCPT" ? b.failReply : "250 2.1.5 Ok");
        } else if (verb == "DATA") {
            reply("354 End data with <CR><LF>.<CR><LF>");
            QByteArray data, l;
            for (;;) {
                if (!readLine(l))
                    return;
                if (l == ".")
                    break;
                // Clients double a dot that starts a line, so "..x" was "." and "x" before
                // sending. A lone dot has already ended the loop above.
                if (l.startsWith('.'))
                    l.remove(0, 1);
                data += l + "\r\n";
            }
            // The client has sent everything but gets no answer, and the message is not recorded.
            if (b.dropAt == "DATA")
                return;
            if (b.failCommand == "DATA") {
                reply(b.failReply);
                continue;
            }
            mail.data = data;
            std::function<void(const Mail&)> notify;
            {
                // Stored before the callback runs, so mails() already includes it. The callback is
                // called without the lock and may use the server's other methods.
                std::lock_guard lock(mutex_);
                mails_.push_back(mail);
                notify = onMail_;
            }
            if (notify)
                notify(mail);
            // Sent after the callback, so whatever that does is finished before the client learns
            // of its success.
            reply("250 2.0.0 Ok: queued");
            // The envelope starts afresh for the next message; the login stays.
            mail.mailFrom.clear();
            mail.rcptTo.clear();
        } else if (verb == "RSET") {
            mail.rcptTo.clear();
            reply("250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            reply("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Bye");
            return;
        } else {
            reply("502 5.5.2 Error: command not recognized");
        }
    }
}

} // namespace korva::test
