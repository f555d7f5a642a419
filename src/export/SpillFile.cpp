#include "SpillFile.h"

#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

namespace ombrel::export_ {

SpillFile::SpillFile() = default;

SpillFile::~SpillFile() = default;

bool SpillFile::append(const char *bytes, qsizetype size, qint64 *offset)
{
    if (m_failed)
        return false;
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>();
        if (!m_file->open()) {
            m_failed = true;
            m_file.reset();
            return false;
        }
    }
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_file->handle(), bytes + done, size_t(size - done), off_t(m_size + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The pieces kept so far keep their places; the next ones stay with the caller.
            m_failed = true;
            return false;
        }
        done += n;
    }
    *offset = m_size;
    m_size += size;
    return true;
}

bool SpillFile::read(qint64 offset, char *buffer, qsizetype size) const
{
    if (!m_file || offset < 0 || offset + size > m_size)
        return false;
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_file->handle(), buffer + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace ombrel::export_
