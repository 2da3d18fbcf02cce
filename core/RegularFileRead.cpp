#include "core/RegularFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes a descriptor however the read ends.
struct Descriptor
{
    explicit Descriptor (int fdToOwn) : fd (fdToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int fd;
};
} // namespace

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return std::nullopt;

    // Opening a device can have effects of its own: look before opening.
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. It changes nothing for the regular files read below.
    const Descriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (descriptor.fd < 0)
        return std::nullopt;

    // Checked again on what was opened, not on the path, so nothing can be
    // swapped in between the look and the read.
    if (::fstat (descriptor.fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;

    if (info.st_size < 0 || (unsigned long long) info.st_size > maxBytes)
        return std::nullopt;

    // The reported size is only a hint: read up to one byte past the limit,
    // which tells a file that is too long from one that fits.
    juce::MemoryBlock data;
    const auto room = maxBytes + 1;
    auto wanted = std::min ((size_t) info.st_size + 1, room);
    data.setSize (wanted);
    size_t got = 0;

    for (;;)
    {
        if (got == data.getSize())
        {
            if (data.getSize() == room)
                break;

            data.setSize (std::min (data.getSize() * 2, room));
        }

        const auto n = ::read (descriptor.fd, static_cast<char*> (data.getData()) + got, data.getSize() - got);

        if (n < 0)
        {
            if (errno == EINTR)
                continue;

            return std::nullopt;
        }

        if (n == 0)
            break;

        got += (size_t) n;
    }

    if (got > maxBytes)
        return std::nullopt;

    data.setSize (got);
    return data;
}
