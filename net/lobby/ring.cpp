/*
 * Drives Linux io_uring through its raw system calls. open() creates a ring with room for far more
 * completions than submission slots, maps the shared rings and checks the features that submit()
 * relies on. Callers take an entry from queue() or a queue_* helper, fill it in, and hand
 * everything queued to the kernel with submit(), which can also wait. Completions are then read
 * with next_completion(), copied by take() and released with pop_completion(). Sockets may be held
 * in a sparse table of fixed files, and provide_buffers() registers buffers for multishot
 * receives; give_back() returns them, and the next submit() publishes them to the kernel.
 */
#include "net/lobby/ring.h"

#include <algorithm>
#include <bit>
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

// Returns the kernel's count of entries consumed, or -1 with errno set.
int enter(int fd, unsigned submit, unsigned wait_for, unsigned flags, const void* arg,
          std::size_t arg_size) {
    return static_cast<int>(
        syscall(__NR_io_uring_enter, fd, submit, wait_for, flags, arg, arg_size));
}

// The single group that both the buffer registration and every multishot receive name.
constexpr std::uint16_t BUFFER_GROUP = 0;

// CLAMP lets the kernel lower entries and cq_entries to its limits instead of failing. CQSIZE
// makes it use cq_entries rather than twice entries. Returns the ring's descriptor or -1 with
// errno.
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
    // Recorded so the rest of the code can tell a deferred ring from a plain one; EINVAL from the
    // first try is taken as a kernel without those flags.
    const bool deferred = fd >= 0;
    if (fd < 0 && errno == EINVAL) fd = setup(entries, p, 0);
    if (fd < 0) {
        error = std::string("no io_uring: ") + std::strerror(errno);
        return nullptr;
    }
    // From here every early return destroys ring, whose destructor closes the descriptor and
    // unmaps whatever was mapped.
    std::unique_ptr<Ring> ring(new Ring());
    ring->fd_ = fd;
    ring->deferred_ = deferred;
    // SINGLE_MMAP lets one mapping serve both rings, hence the size below. EXT_ARG is what lets
    // submit() pass a timeout with its wait.
    constexpr unsigned NEEDED = IORING_FEAT_SINGLE_MMAP | IORING_FEAT_NODROP | IORING_FEAT_EXT_ARG;
    if ((p.features & NEEDED) != NEEDED) {
        error = "the kernel's io_uring is too old";
        return nullptr;
    }
    // One mapping covers whichever ring ends further from its start: the submission index array or
    // the completion entries.
    ring->rings_size_ = std::max<std::size_t>(p.sq_off.array + p.sq_entries * sizeof(unsigned),
                                              p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe));
    ring->entries_size_ = p.sq_entries * sizeof(io_uring_sqe);
    void* rings = mmap(nullptr, ring->rings_size_, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQ_RING);
    void* sqes = mmap(nullptr, ring->entries_size_, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQES);
    // Each pointer is kept only on success, so the destructor never unmaps MAP_FAILED.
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
    // The masks never change once the ring is set up, so they are read once rather than through
    // the shared memory.
    ring->sq_mask_ = *reinterpret_cast<unsigned*>(base + p.sq_off.ring_mask);
    ring->sq_size_ = p.sq_entries;
    ring->cq_head_ = reinterpret_cast<unsigned*>(base + p.cq_off.head);
    ring->cq_tail_ = reinterpret_cast<unsigned*>(base + p.cq_off.tail);
    ring->cqes_ = reinterpret_cast<io_uring_cqe*>(base + p.cq_off.cqes);
    ring->cq_mask_ = *reinterpret_cast<unsigned*>(base + p.cq_off.ring_mask);
    ring->send_to_ = ring->probe_send_to();
    return ring;
}

Ring::~Ring() {
    // Closing the ring first ends what is under way and the kernel's hold on the memory.
    if (fd_ >= 0) close(fd_);
    if (entries_) munmap(entries_, entries_size_);
    if (rings_) munmap(rings_, rings_size_);
    if (buffer_ring_) munmap(buffer_ring_, buffer_ring_size_);
}

// A plain send with an address, on no socket: a kernel that takes the address fails it for
// the missing socket, one that does not for the address.
bool Ring::probe_send_to() {
    // Nothing else is queued yet at open, so the first completion read back belongs to this probe.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    std::uint8_t byte = 0;
    io_uring_sqe& entry = queue(OWN_TAG);
    entry.opcode = IORING_OP_SEND;
    entry.fd = -1;
    entry.addr = reinterpret_cast<std::uint64_t>(&byte);
    entry.len = 1;
    entry.addr2 = reinterpret_cast<std::uint64_t>(&to);
    entry.addr_len = sizeof to;
    // Submits with a one-second timeout. If no completion arrives, result stays -EINVAL and the
    // ring falls back to sendmsg.
    submit(1000000);
    const io_uring_cqe* c = next_completion();
    const int result = c ? c->res : -EINVAL;
    if (c) pop_completion();
    return result != -EINVAL;
}

void Ring::reserve(unsigned count) {
    // Unsigned subtraction stays right when the counters wrap. With 256 slots and 256 queued,
    // asking for one more first hands those 256 to the kernel.
    const unsigned queued = *sq_tail_ - __atomic_load_n(sq_head_, __ATOMIC_ACQUIRE);
    if (queued + count > sq_size_) submit(0);
}

io_uring_sqe& Ring::queue(std::uint64_t tag) {
    reserve(1);
    const unsigned tail = *sq_tail_;
    const unsigned slot = tail & sq_mask_;
    io_uring_sqe& entry = entries_[slot];
    // Zeroed so that fields left by an earlier operation in the same slot do not carry over.
    std::memset(&entry, 0, sizeof entry);
    entry.user_data = tag;
    sq_array_[slot] = slot;
    // The caller fills the returned entry after this; it must be complete before the next submit()
    // hands it to the kernel.
    __atomic_store_n(sq_tail_, tail + 1, __ATOMIC_RELEASE);
    return entry;
}

io_uring_sqe& Ring::queue_message(std::uint64_t tag, std::uint8_t opcode, int fd,
                                  RingMessage& message, std::span<std::uint8_t> data,
                                  sockaddr_in* name) {
    // The entry points at message.header, which points at message.part, so message must stay in
    // place while the operation is under way.
    message.part = {data.data(), data.size()};
    message.header = {};
    message.header.msg_name = name;
    message.header.msg_namelen = name ? sizeof *name : 0;
    message.header.msg_iov = &message.part;
    message.header.msg_iovlen = 1;
    io_uring_sqe& entry = queue(tag);
    entry.opcode = opcode;
    name_file(entry, fd);
    entry.addr = reinterpret_cast<std::uint64_t>(&message.header);
    entry.len = 1;
    return entry;
}

io_uring_sqe& Ring::queue_send(std::uint64_t tag, int fd, RingMessage& message,
                               std::span<std::uint8_t> data, sockaddr_in* to) {
    // Without a send that takes an address, the same datagram goes out as a sendmsg with a
    // one-part header.
    if (!send_to_) return queue_message(tag, IORING_OP_SENDMSG, fd, message, data, to);
    io_uring_sqe& entry = queue(tag);
    entry.opcode = IORING_OP_SEND;
    name_file(entry, fd);
    entry.addr = reinterpret_cast<std::uint64_t>(data.data());
    entry.len = static_cast<std::uint32_t>(data.size());
    entry.addr2 = reinterpret_cast<std::uint64_t>(to);
    entry.addr_len = sizeof *to;
    return entry;
}

io_uring_sqe& Ring::queue_cancel(std::uint64_t tag, int fd) {
    io_uring_sqe& entry = queue(tag);
    entry.opcode = IORING_OP_ASYNC_CANCEL;
    name_file(entry, fd);
    // ALL cancels every operation on that socket, not just the first one found.
    entry.cancel_flags = IORING_ASYNC_CANCEL_FD | IORING_ASYNC_CANCEL_ALL;
    if (entry.flags & IOSQE_FIXED_FILE) {
        // A cancel names a held socket by a flag of its own.
        entry.flags &= ~IOSQE_FIXED_FILE;
        entry.cancel_flags |= IORING_ASYNC_CANCEL_FD_FIXED;
    }
    return entry;
}

void Ring::name_file(io_uring_sqe& entry, int fd) const {
    // A held socket is named by its place in the table. For example, fd 12 held at place 3 gives
    // entry.fd = 3 with the fixed flag. Any other descriptor is named as it is.
    const int place =
        fd >= 0 && static_cast<std::size_t>(fd) < place_of_.size() ? place_of_[fd] : -1;
    entry.fd = place >= 0 ? place : fd;
    if (place >= 0) entry.flags |= IOSQE_FIXED_FILE;
}

bool Ring::hold_files(unsigned count) {
    io_uring_rsrc_register places{};
    places.nr = count;
    // The table starts with every place empty; hold() fills places one socket at a time.
    places.flags = IORING_RSRC_REGISTER_SPARSE;
    if (syscall(__NR_io_uring_register, fd_, IORING_REGISTER_FILES2, &places, sizeof places) < 0)
        return false;
    free_places_.clear();
    // Pushed from the highest place down, so back() hands out place 0 first. With count 4 the list
    // is 3, 2, 1, 0.
    for (unsigned place = count; place-- > 0;) free_places_.push_back(static_cast<int>(place));
    return true;
}

namespace {

bool set_place(int ring, int place, int fd) {
    io_uring_rsrc_update2 update{};
    update.offset = static_cast<std::uint32_t>(place);
    update.data = reinterpret_cast<std::uint64_t>(&fd);
    update.nr = 1;
    // True only when the kernel reports exactly one place updated. An fd of -1 empties the place.
    return syscall(__NR_io_uring_register, ring, IORING_REGISTER_FILES_UPDATE2, &update,
                   sizeof update) == 1;
}

} // namespace

void Ring::hold(int fd) {
    // When no place is free or the update fails, the socket stays unheld and name_file() keeps
    // using its plain descriptor.
    if (fd < 0 || free_places_.empty() || !set_place(fd_, free_places_.back(), fd)) return;
    if (place_of_.size() <= static_cast<std::size_t>(fd))
        place_of_.resize(static_cast<std::size_t>(fd) + 1, -1);
    place_of_[static_cast<std::size_t>(fd)] = free_places_.back();
    free_places_.pop_back();
}

void Ring::release(int fd) {
    // A descriptor that was never held is ignored.
    if (fd < 0 || static_cast<std::size_t>(fd) >= place_of_.size()) return;
    int& place = place_of_[static_cast<std::size_t>(fd)];
    if (place < 0) return;
    set_place(fd_, place, -1);
    free_places_.push_back(place);
    place = -1;
}

void Ring::submit(long timeout_us, unsigned wait_for) {
    // Buffers given back since the last call become visible to the kernel here, before any receive
    // might need them.
    if (buffer_ring_) __atomic_store_n(&buffer_ring_[0].resv, buffer_tail_, __ATOMIC_RELEASE);
    const unsigned queued = *sq_tail_ - __atomic_load_n(sq_head_, __ATOMIC_ACQUIRE);
    if (timeout_us <= 0) {
        // Also lets the kernel post the completions it holds back for this thread.
        enter(fd_, queued, 0, IORING_ENTER_GETEVENTS, nullptr, 0);
        return;
    }
    // Splits microseconds into seconds and nanoseconds: 2500000 becomes {2, 500000000}.
    __kernel_timespec wait{timeout_us / 1000000, (timeout_us % 1000000) * 1000LL};
    io_uring_getevents_arg arg{};
    arg.sigmask_sz = _NSIG / 8;
    arg.ts = reinterpret_cast<std::uint64_t>(&wait);
    // A timeout or a signal ends the wait early: the caller's loop comes round again.
    enter(fd_, queued, wait_for, IORING_ENTER_GETEVENTS | IORING_ENTER_EXT_ARG, &arg, sizeof arg);
}

const io_uring_cqe* Ring::next_completion() const {
    // Only this thread moves the head, so it is read plainly; the kernel moves the tail, so that
    // is read with acquire.
    const unsigned head = *cq_head_;
    if (head == __atomic_load_n(cq_tail_, __ATOMIC_ACQUIRE)) return nullptr;
    // Points into the shared ring and stays valid only until pop_completion().
    return &cqes_[head & cq_mask_];
}

Completion Ring::take(const io_uring_cqe* c) {
    // A copy, so the completion can still be used after its slot is popped.
    return {c->user_data, c->res, c->flags};
}

bool Completion::more() const {
    // While set, the multishot operation stays armed. A completion without it is the operation's
    // last.
    return flags & IORING_CQE_F_MORE;
}

// A failed receive filled no buffer, whatever its flags say (some kernels leave the flag of
// the buffer they would have taken).
int Completion::buffer() const {
    // The kernel puts the buffer's id in the flags' upper bits.
    return result >= 0 && (flags & IORING_CQE_F_BUFFER)
               ? static_cast<int>(flags >> IORING_CQE_BUFFER_SHIFT)
               : -1;
}

bool Ring::provide_buffers(unsigned count, unsigned size, std::string& error) {
    // The list is a power of two long; the kernel takes at most 32768.
    const unsigned places = std::bit_ceil(std::max(count, 1U));
    if (places > 32768) {
        error = "more buffers than the kernel lists";
        return false;
    }
    buffer_ring_size_ = places * sizeof(io_uring_buf);
    void* list = mmap(nullptr, buffer_ring_size_, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (list == MAP_FAILED) {
        error = std::string("cannot map the list of buffers: ") + std::strerror(errno);
        return false;
    }
    // Kept before registering, so a failed registration still lets the destructor unmap the list.
    buffer_ring_ = static_cast<io_uring_buf*>(list);
    io_uring_buf_reg registration{};
    registration.ring_addr = reinterpret_cast<std::uint64_t>(list);
    registration.ring_entries = places;
    registration.bgid = BUFFER_GROUP;
    if (syscall(__NR_io_uring_register, fd_, IORING_REGISTER_PBUF_RING, &registration, 1) < 0) {
        error =
            std::string("the kernel's io_uring takes no list of buffers: ") + std::strerror(errno);
        return false;
    }
    buffer_ring_mask_ = places - 1;
    // All buffers lie in one block, each size bytes long; buffer() slices it by id.
    buffers_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count) * size);
    buffer_size_ = size;
    // Only count entries are filled; the list's other places stay unused.
    for (unsigned id = 0; id < count; ++id) give_back(static_cast<int>(id));
    return true;
}

std::span<std::uint8_t> Ring::buffer(int id) {
    // id must be one handed out by the kernel, below the provided count.
    return {buffers_.get() + static_cast<std::size_t>(id) * buffer_size_, buffer_size_};
}

// The list's tail shares its place with the first entry's unused field, so an entry is
// written field by field. (The header's struct for the list is left alone: its array is
// declared in a way that C++ places after a byte of its own.)
void Ring::give_back(int id) {
    // The local tail advances here, but the kernel sees the new entry only after submit()
    // publishes buffer_tail_. bid fits 16 bits because at most 32768 buffers are listed.
    io_uring_buf& entry = buffer_ring_[buffer_tail_ & buffer_ring_mask_];
    entry.addr = reinterpret_cast<std::uint64_t>(buffer(id).data());
    entry.len = buffer_size_;
    entry.bid = static_cast<std::uint16_t>(id);
    ++buffer_tail_;
}

io_uring_sqe& Ring::queue_receive_many(std::uint64_t tag, int fd, const msghdr& shape) {
    io_uring_sqe& entry = queue(tag);
    entry.opcode = IORING_OP_RECVMSG;
    entry.addr = reinterpret_cast<std::uint64_t>(&shape);
    // A single request keeps delivering datagrams, each into a buffer the kernel takes from
    // BUFFER_GROUP. shape gives only the name and control sizes to reserve, and must outlive the
    // request.
    entry.ioprio = IORING_RECV_MULTISHOT;
    entry.flags = IOSQE_BUFFER_SELECT;
    entry.buf_group = BUFFER_GROUP;
    // Called after flags is assigned, because the assignment would otherwise wipe the fixed-file
    // flag that name_file() sets.
    name_file(entry, fd);
    return entry;
}

Unpacked Ring::unpack(const Completion& c, const msghdr& shape) {
    Unpacked u;
    // c must carry a buffer. Its layout is the kernel's header, then room for the name and the
    // control data at shape's sizes, then the payload.
    const std::span<std::uint8_t> whole = buffer(c.buffer());
    io_uring_recvmsg_out out{};
    // Copied out because the name and control areas sit at offsets the header's type may not be
    // aligned for.
    std::memcpy(&out, whole.data(), sizeof out);
    std::uint8_t* name = whole.data() + sizeof out;
    std::uint8_t* control = name + shape.msg_namelen;
    std::uint8_t* payload = control + shape.msg_controllen;
    if (out.namelen >= sizeof(sockaddr_in) && shape.msg_namelen >= sizeof(sockaddr_in))
        u.from = reinterpret_cast<const sockaddr_in*>(name);
    u.controls.msg_control = control;
    u.controls.msg_controllen = std::min<std::size_t>(out.controllen, shape.msg_controllen);
    const std::size_t room = static_cast<std::size_t>(whole.data() + whole.size() - payload);
    // Marked cut when the kernel truncated the datagram or reports more payload than the buffer
    // holds; the span is clamped to what is there.
    u.cut = (out.flags & MSG_TRUNC) || out.payloadlen > room;
    u.payload = {payload, std::min<std::size_t>(out.payloadlen, room)};
    return u;
}

void Ring::pop_completion() {
    // Release ordering means the kernel reuses the slot only after this thread has finished
    // reading it.
    __atomic_store_n(cq_head_, *cq_head_ + 1, __ATOMIC_RELEASE);
}

} // namespace lobby
