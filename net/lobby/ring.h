// The kernel's submission and completion rings (io_uring), driven by plain system calls:
// many socket operations are queued in shared memory and started together with one system
// call, and their results are read from shared memory without any. Where a system call
// costs microseconds (a virtual machine), this is what lets one thread relay tens of
// thousands of datagrams a second.
#pragma once

#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <span>
#include <string>
#include <sys/socket.h>

struct io_uring_sqe;
struct io_uring_cqe;

namespace lobby {

// A message of one part for a send or a receive; the kernel reads it while the operation is
// under way, so it lives as long.
struct RingMessage {
    iovec part{};
    msghdr header{};
};

class Ring {
  public:
    // A ring of entries submission slots (a power of two) and completions for many more
    // operations in flight; null with a one-line reason in error where the kernel offers no
    // usable ring (too old, switched off, or forbidden by a system call filter).
    // A ring is used only by the thread that opened it.
    static std::unique_ptr<Ring> open(unsigned entries, std::string& error);
    ~Ring();
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    // How many completions the ring holds: no more operations than this should be under way.
    unsigned capacity() const { return cq_mask_ + 1; }
    // Makes room for count more entries to go out in one submission (a linked chain must not
    // be split), starting what is queued when the queue has not enough room left.
    void reserve(unsigned count);
    // A zeroed submission entry carrying tag, queued for the next submit.
    io_uring_sqe& queue(std::uint64_t tag);
    // A send or receive (opcode IORING_OP_SENDMSG or IORING_OP_RECVMSG) on fd of the bytes of
    // data, to or from the address at name (null: none), through message.
    io_uring_sqe& queue_message(std::uint64_t tag, std::uint8_t opcode, int fd,
                                RingMessage& message, std::span<std::uint8_t> data,
                                sockaddr_in* name);
    // Starts what is queued and waits up to timeout_us microseconds for wait_for completions
    // (0: does not wait). Waiting for many with a short timeout wakes the thread once for a
    // batch of completions rather than once for each.
    void submit(long timeout_us, unsigned wait_for = 1);
    // Calls f(tag, result) for each completion waiting, oldest first; how many there were.
    template <class F> int drain(F&& f) {
        for (int count = 0;; ++count) {
            const io_uring_cqe* c = next_completion();
            if (!c) return count;
            const std::uint64_t tag = completion_tag(c);
            const int result = completion_result(c);
            pop_completion();
            f(tag, result);
        }
    }

  private:
    Ring() = default;
    const io_uring_cqe* next_completion() const;
    static std::uint64_t completion_tag(const io_uring_cqe* c);
    static int completion_result(const io_uring_cqe* c);
    void pop_completion();

    int fd_ = -1;
    void* rings_ = nullptr;
    std::size_t rings_size_ = 0;
    io_uring_sqe* entries_ = nullptr;
    std::size_t entries_size_ = 0;
    unsigned* sq_head_ = nullptr;
    unsigned* sq_tail_ = nullptr;
    unsigned* sq_array_ = nullptr;
    unsigned sq_mask_ = 0;
    unsigned sq_size_ = 0;
    unsigned* cq_head_ = nullptr;
    unsigned* cq_tail_ = nullptr;
    io_uring_cqe* cqes_ = nullptr;
    unsigned cq_mask_ = 0;
};

} // namespace lobby
