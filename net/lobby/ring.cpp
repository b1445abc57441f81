#include "net/lobby/ring.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lobby {

namespace {

// Completions for far more operations than submission slots: each relayed pair keeps one
// or two in flight. The kernel lowers this to its own maximum.
constexpr unsigned COMPLETIONS = 65536;

int enter(int fd, unsigned submit, unsigned wait_for, unsigned flags, const void* arg,
          std::size_t arg_size) {
    return static_cast<int>(
        syscall(__NR_io_uring_enter, fd, submit, wait_for, flags, arg, arg_size));
}

int setup(unsigned entries, io_uring_params& p, unsigned flags) {
    p = {};
    p.flags = IORING_SETUP_CLAMP | IORING_SETUP_CQSIZE | flags;
    p.cq_entries = COMPLETIONS;
    return static_cast<int>(syscall(__NR_io_uring_setup, entries, &p));
}

} // namespace

std::unique_ptr<Ring> Ring::open(unsigned entries, std::string& error) {
    io_uring_params p{};
    // Completions are taken only when this thread waits for them, which spares the kernel
    // from interrupting it; older kernels lack that and get the plain ring.
    int fd = setup(entries, p, IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN);
    if (fd < 0 && errno == EINVAL) fd = setup(entries, p, 0);
    if (fd < 0) {
        error = std::string("no io_uring: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<Ring> ring(new Ring());
    ring->fd_ = fd;
    constexpr unsigned NEEDED = IORING_FEAT_SINGLE_MMAP | IORING_FEAT_NODROP | IORING_FEAT_EXT_ARG;
    if ((p.features & NEEDED) != NEEDED) {
        error = "the kernel's io_uring is too old";
        return nullptr;
    }
    ring->rings_size_ = std::max<std::size_t>(p.sq_off.array + p.sq_entries * sizeof(unsigned),
                                              p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe));
    ring->entries_size_ = p.sq_entries * sizeof(io_uring_sqe);
    void* rings = mmap(nullptr, ring->rings_size_, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQ_RING);
    void* sqes = mmap(nullptr, ring->entries_size_, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQES);
    if (rings != MAP_FAILED) ring->rings_ = rings;
    if (sqes != MAP_FAILED) ring->entries_ = static_cast<io_uring_sqe*>(sqes);
    if (!ring->rings_ || !ring->entries_) {
        error = std::string("cannot map the io_uring: ") + std::strerror(errno);
        return nullptr;
    }
    auto* base = static_cast<char*>(rings);
    ring->sq_head_ = reinterpret_cast<unsigned*>(base + p.sq_off.head);
    ring->sq_tail_ = reinterpret_cast<unsigned*>(base + p.sq_off.tail);
    ring->sq_array_ = reinterpret_cast<unsigned*>(base + p.sq_off.array);
    ring->sq_mask_ = *reinterpret_cast<unsigned*>(base + p.sq_off.ring_mask);
    ring->sq_size_ = p.sq_entries;
    ring->cq_head_ = reinterpret_cast<unsigned*>(base + p.cq_off.head);
    ring->cq_tail_ = reinterpret_cast<unsigned*>(base + p.cq_off.tail);
    ring->cqes_ = reinterpret_cast<io_uring_cqe*>(base + p.cq_off.cqes);
    ring->cq_mask_ = *reinterpret_cast<unsigned*>(base + p.cq_off.ring_mask);
    return ring;
}

Ring::~Ring() {
    if (entries_) munmap(entries_, entries_size_);
    if (rings_) munmap(rings_, rings_size_);
    if (fd_ >= 0) close(fd_);
}

void Ring::reserve(unsigned count) {
    const unsigned queued = *sq_tail_ - __atomic_load_n(sq_head_, __ATOMIC_ACQUIRE);
    if (queued + count > sq_size_) submit(0);
}

io_uring_sqe& Ring::queue(std::uint64_t tag) {
    reserve(1);
    const unsigned tail = *sq_tail_;
    const unsigned slot = tail & sq_mask_;
    io_uring_sqe& entry = entries_[slot];
    std::memset(&entry, 0, sizeof entry);
    entry.user_data = tag;
    sq_array_[slot] = slot;
    __atomic_store_n(sq_tail_, tail + 1, __ATOMIC_RELEASE);
    return entry;
}

io_uring_sqe& Ring::queue_message(std::uint64_t tag, std::uint8_t opcode, int fd,
                                  RingMessage& message, std::span<std::uint8_t> data,
                                  sockaddr_in* name) {
    message.part = {data.data(), data.size()};
    message.header = {};
    message.header.msg_name = name;
    message.header.msg_namelen = name ? sizeof *name : 0;
    message.header.msg_iov = &message.part;
    message.header.msg_iovlen = 1;
    io_uring_sqe& entry = queue(tag);
    entry.opcode = opcode;
    entry.fd = fd;
    entry.addr = reinterpret_cast<std::uint64_t>(&message.header);
    entry.len = 1;
    return entry;
}

void Ring::submit(long timeout_us, unsigned wait_for) {
    const unsigned queued = *sq_tail_ - __atomic_load_n(sq_head_, __ATOMIC_ACQUIRE);
    if (timeout_us <= 0) {
        // Also lets the kernel post the completions it holds back for this thread.
        enter(fd_, queued, 0, IORING_ENTER_GETEVENTS, nullptr, 0);
        return;
    }
    __kernel_timespec wait{timeout_us / 1000000, (timeout_us % 1000000) * 1000LL};
    io_uring_getevents_arg arg{};
    arg.sigmask_sz = _NSIG / 8;
    arg.ts = reinterpret_cast<std::uint64_t>(&wait);
    // A timeout or a signal ends the wait early: the caller's loop comes round again.
    enter(fd_, queued, wait_for, IORING_ENTER_GETEVENTS | IORING_ENTER_EXT_ARG, &arg, sizeof arg);
}

const io_uring_cqe* Ring::next_completion() const {
    const unsigned head = *cq_head_;
    if (head == __atomic_load_n(cq_tail_, __ATOMIC_ACQUIRE)) return nullptr;
    return &cqes_[head & cq_mask_];
}

std::uint64_t Ring::completion_tag(const io_uring_cqe* c) {
    return c->user_data;
}

int Ring::completion_result(const io_uring_cqe* c) {
    return c->res;
}

void Ring::pop_completion() {
    __atomic_store_n(cq_head_, *cq_head_ + 1, __ATOMIC_RELEASE);
}

} // namespace lobby
