#include "platform/ini/IniFile.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName)
{
    // Opened without waiting (a pipe would otherwise block here until someone writes to it), and
    // looked at before anything is read: only a regular file of sane size is read.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            error_ = QStringLiteral("O arquivo de configuração \"%1\" não pôde ser aberto (%2).")
                         .arg(fileName, systemError(errno));
        return;
    }
    struct stat st {};
    QByteArray data;
    if (::fstat(fd, &st) != 0) {
        error_ = QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido (%2).").arg(fileName, systemError(errno));
    } else if (!S_ISREG(st.st_mode)) {
        error_ = QStringLiteral("O arquivo de configuração \"%1\" não é um arquivo comum e não foi lido.").arg(fileName);
    } else if (st.st_size > MaxSize) {
        error_ = QStringLiteral("O arquivo de configuração \"%1\" tem mais de 1 MB e não foi lido.").arg(fileName);
    } else {
        // At most one byte past the limit: a file that grows while it is read is refused too.
        data.resize(MaxSize + 1);
        qint64 got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error_ = QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido (%2).")
                             .arg(fileName, systemError(errno));
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (error_.isEmpty() && got > MaxSize)
            error_ = QStringLiteral("O arquivo de configuração \"%1\" tem mais de 1 MB e não foi lido.").arg(fileName);
        data.truncate(int(got));
    }
    ::close(fd);
    if (!error_.isEmpty())
        return;
    data_ = data;
    loaded_ = true;
    parse();
}

void IniFile::parse()
{
    lines_.clear();
    const char* d = data_.constData();
    const int n = int(data_.size());
    int pos = data_.startsWith(kBom) ? 3 : 0;
    while (pos < n) {
        Line l;
        l.begin = pos;
        int i = pos;
        while (i < n && d[i] != '\n' && d[i] != '\r')
            ++i;
        l.end = i;
        if (i < n && d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            l.next = i + 2;
        else
            l.next = i < n ? i + 1 : n;
        int b = l.begin;
        int e = l.end;
        while (b < e && isBlank(d[b]))
            ++b;
        while (e > b && isBlank(d[e - 1]))
            --e;
        if (b == e) {
            l.kind = Kind::Blank;
        } else if (d[b] == ';' || d[b] == '#') {
            l.kind = Kind::Comment;
        } else if (d[b] == '[') {
            const char* close = static_cast<const char*>(std::memchr(d + b, ']', size_t(e - b)));
            if (close) {
                l.kind = Kind::Section;
                l.name = QString::fromUtf8(d + b + 1, int(close - d - b - 1)).trimmed();
            }
        } else if (const char* eq = static_cast<const char*>(std::memchr(d + b, '=', size_t(e - b)))) {
            int keyEnd = int(eq - d);
            while (keyEnd > b && isBlank(d[keyEnd - 1]))
                --keyEnd;
            if (keyEnd > b) {
                l.kind = Kind::Key;
                l.name = QString::fromUtf8(d + b, keyEnd - b);
                l.valueBegin = int(eq - d) + 1;
                while (l.valueBegin < l.end && isBlank(d[l.valueBegin]))
                    ++l.valueBegin;
            }
        }
        lines_.push_back(std::move(l));
        pos = lines_.back().next;
    }
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    // Lines before the first section belong to the section without a name.
    bool inSection = section.isEmpty();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section)
            inSection = l.name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Kind::Key && l.name.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const int at = findKey(section, key);
    if (at < 0)
        return fallback;
    const Line& l = lines_[size_t(at)];
    int e = l.end;
    while (e > l.valueBegin && isBlank(data_.at(e - 1)))
        --e;
    return QString::fromUtf8(data_.constData() + l.valueBegin, e - l.valueBegin);
}

bool IniFile::SectionExists(const QString& section) const
{
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && l.name.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList out;
    bool inSection = section.isEmpty();
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section)
            inSection = l.name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Kind::Key &&
                 !std::any_of(out.cbegin(), out.cend(),
                              [&](const QString& k) { return k.compare(l.name, Qt::CaseInsensitive) == 0; }))
            out << l.name;
    }
    return out;
}

QByteArray IniFile::lineBreak() const
{
    // The file's own line end (that of its first line); a new file gets the system's.
    for (const Line& l : lines_)
        if (l.next > l.end)
            return data_.mid(l.end, l.next - l.end);
    return QByteArrayLiteral("\n");
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!error_.isEmpty())
        throw rtl::Exception(error_);
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw rtl::Exception(QStringLiteral("O valor de \"%1\" não pode ter quebra de linha.").arg(key));
    const QByteArray v = value.toUtf8();
    const QByteArray br = lineBreak();
    QByteArray out;
    if (const int at = findKey(section, key); at >= 0) {
        // The line keeps everything up to its value, and its line end.
        const Line& l = lines_[size_t(at)];
        out = data_.left(l.valueBegin) + v + data_.mid(l.end);
    } else {
        const QByteArray entry = key.toUtf8() + '=' + v;
        int header = -1;
        for (size_t i = 0; i < lines_.size() && header < 0; ++i)
            if (lines_[i].kind == Kind::Section && lines_[i].name.compare(section, Qt::CaseInsensitive) == 0)
                header = int(i);
        if (header >= 0) {
            // After the section's last line that is not blank or a comment: comments and blank
            // lines before the next section stay with it.
            size_t last = size_t(header);
            for (size_t i = last + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
                if (lines_[i].kind != Kind::Blank && lines_[i].kind != Kind::Comment)
                    last = i;
            const Line& l = lines_[last];
            if (l.next == l.end)  // the file's last line, without a line end
                out = data_ + br + entry;
            else
                out = data_.left(l.next) + entry + br + data_.mid(l.next);
        } else {
            out = data_;
            if (!lines_.empty()) {
                const Line& l = lines_.back();
                if (l.next == l.end && l.end > l.begin)
                    out += br;
                if (l.kind != Kind::Blank)
                    out += br;
            }
            out += '[' + section.toUtf8() + ']' + br + entry + br;
        }
    }
    save(out);
    data_ = out;
    loaded_ = true;
    parse();
}

void IniFile::save(const QByteArray& data)
{
    // Written to a temporary file and renamed, so a failed write never leaves half a file.
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw rtl::Exception(QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\" (%2).")
                                 .arg(fileName_, f.errorString()));
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    if (QFileInfo::exists(dir + name))
        return dir + name;
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir + e;
    return dir + name;
}

}  // namespace ini
