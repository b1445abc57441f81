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
#include <vector>

struct io_uring_sqe;
struct io_uring_cqe;
struct io_uring_buf;

namespace lobby {

// A message of one part for a send or a receive; the kernel reads it while the operation is
// under way, so it lives as long.
struct RingMessage {
    iovec part{};
    msghdr header{};
};

// What the kernel reports of one operation: its tag, its result, and for a receive into a
// provided buffer which one it filled and whether the receive goes on.
struct Completion {
    std::uint64_t tag = 0;
    int result = 0;
    std::uint32_t flags = 0;

    // A receive of many datagrams is still under way after this one.
    bool more() const;
    // The provided buffer the datagram went into, or -1.
    int buffer() const;
};

// A datagram that a receive of many left in a provided buffer.
struct Unpacked {
    const sockaddr_in* from = nullptr;
    msghdr controls{}; // its control messages, to walk with CMSG_FIRSTHDR
    std::span<std::uint8_t> payload;
    bool cut = false; // larger than the buffer held: payload is only its start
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

    // The kernel can keep one receive under way for many datagrams. It gained that (6.0)
    // before it could hold completions back until the thread waits (6.1): a ring that holds
    // them back can.
    bool receives_many() const { return deferred_; }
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
    // A send on fd of the bytes of data to the address at to. Where the kernel takes the
    // address with a plain send, message is not used: the kernel then builds no message
    // header of its own for the send.
    io_uring_sqe& queue_send(std::uint64_t tag, int fd, RingMessage& message,
                             std::span<std::uint8_t> data, sockaddr_in* to);
    // Ends every operation under way on fd (each completes with -ECANCELED).
    io_uring_sqe& queue_cancel(std::uint64_t tag, int fd);
    // Receives to come may take buffers from a group of count buffers of size bytes each,
    // which the program gives back when it is done with them (with the next submission).
    // The buffers are listed in a ring of their own that the kernel and the program share, so
    // giving one back costs the kernel nothing. False with a one-line reason in error where
    // the kernel refuses.
    bool provide_buffers(unsigned count, unsigned size, std::string& error);
    std::span<std::uint8_t> buffer(int id);
    void give_back(int id);
    // The ring can hold up to count sockets open on its side, so that an operation on one
    // does not look up and count a reference to it each time. False where the kernel refuses;
    // operations then name sockets by their number as before.
    bool hold_files(unsigned count);
    // Operations queued on fd from now on use the ring's own hold on it, while a place is
    // free; release(fd) gives the place up (before fd is closed, when nothing is under way
    // on it: the ring's hold would keep the socket open).
    void hold(int fd);
    void release(int fd);
    // A receive on fd that stays under way and completes once for each datagram, each in a
    // provided buffer laid out as shape says (its name and control lengths), until it fails
    // or the buffers run out (a completion without more()).
    io_uring_sqe& queue_receive_many(std::uint64_t tag, int fd, const msghdr& shape);
    // The datagram of a receive of many in the buffer of completion c (with result > 0).
    Unpacked unpack(const Completion& c, const msghdr& shape);

    // Starts what is queued and waits up to timeout_us microseconds for wait_for completions
    // (0: does not wait). Waiting for many with a short timeout wakes the thread once for a
    // batch of completions rather than once for each.
    void submit(long timeout_us, unsigned wait_for = 1);
    // Calls f(completion) for each completion waiting, oldest first, but for those of the
    // ring's own book-keeping; how many there were.
    template <class F> int drain(F&& f) {
        for (int count = 0;; ++count) {
            const io_uring_cqe* c = next_completion();
            if (!c) return count;
            const Completion taken = take(c);
            pop_completion();
            if (taken.tag != OWN_TAG) f(taken);
        }
    }
    // The tag of the ring's own operations: no other operation may carry it.
    static constexpr std::uint64_t OWN_TAG = ~std::uint64_t{0};

  private:
    Ring() = default;
    const io_uring_cqe* next_completion() const;
    static Completion take(const io_uring_cqe* c);
    void pop_completion();
    // Names fd in entry: by its place among the held files where it has one.
    void name_file(io_uring_sqe& entry, int fd) const;
    bool probe_send_to();

    int fd_ = -1;
    bool deferred_ = false;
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
    bool send_to_ = false;                    // a plain send takes an address
    std::unique_ptr<std::uint8_t[]> buffers_; // the provided buffers, one after the other
    unsigned buffer_size_ = 0;
    io_uring_buf* buffer_ring_ = nullptr; // the list of buffers free for the kernel; its tail
                                          // is the first entry's unused field
    std::size_t buffer_ring_size_ = 0;
    unsigned buffer_ring_mask_ = 0;
    std::uint16_t buffer_tail_ = 0; // the program's end of the list, published with a submit
    std::vector<int> place_of_;     // by socket number: its place among the held files, or -1
    std::vector<int> free_places_;
};

} // namespace lobby
