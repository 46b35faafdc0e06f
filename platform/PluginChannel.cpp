#include "platform/PluginChannel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pluginwire {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kSlice = std::chrono::milliseconds(10);
}  // namespace

// When a waiter is consulted: every slice of a wait, whether the socket is
// quiet or the other end keeps it busy.
class Channel::Pace {
public:
    explicit Pace(const Waiter& wait) : wait_(wait) {}
    // How long a poll may sleep before the next consultation.
    int msLeft() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now()).count();
        return int(std::max<decltype(left)>(left, 0));
    }
    // False once the waiter, consulted when its slice has passed, gives up.
    bool goOn(Awaiting awaiting) {
        if (Clock::now() < due_) return true;
        const bool on = !wait_ || wait_(awaiting);
        due_ = Clock::now() + kSlice;
        return on;
    }

private:
    const Waiter& wait_;
    Clock::time_point due_ = Clock::now() + kSlice;
};

// The socket is never written or read in a way that blocks: a wait is a poll
// of one slice at most, then the waiter says whether to go on.
Channel::Outcome Channel::send(const Message& message, const Waiter& wait) {
    const std::string frame = encode(message);
    Pace pace(wait);
    for (size_t done = 0; done < frame.size();) {
        if (fd_ < 0) return Outcome::Closed;
        const ssize_t n = ::send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return Outcome::Closed;
        } else if (errno != EINTR) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, pace.msLeft());
        }
        if (done < frame.size() && !pace.goOn(Awaiting::Room)) {
            if (done > 0) fd_ = -1;  // the rest of the frame would read as garbage
            return Outcome::GaveUp;
        }
    }
    return Outcome::Answered;
}

// Reads no byte past the frame under way: what follows stays in the socket,
// where its owner's notifier sees it.
Channel::Outcome Channel::next(Message& message, Pace& pace) {
    for (;;) {
        if (fd_ < 0) return Outcome::Closed;
        size_t wanted = 4;
        if (received_.size() >= 4) {
            const uint32_t length = frameLength(received_);
            if (length > kMaxBody) return Outcome::Damaged;
            wanted = 4 + size_t(length);
            if (received_.size() == wanted) {
                std::optional<Message> m = decode(std::string_view(received_).substr(4));
                received_.clear();
                if (!m) return Outcome::Damaged;
                message = std::move(*m);
                return Outcome::Answered;
            }
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, pace.msLeft());
        if (ready < 0 && errno != EINTR) return Outcome::Closed;
        if (!pace.goOn(Awaiting::Bytes)) return Outcome::GaveUp;
        if (ready <= 0 || fd_ < 0) continue;
        char bytes[65536];
        const ssize_t n = ::recv(fd_, bytes, std::min(sizeof bytes, wanted - received_.size()), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return Outcome::Closed;
        received_.append(bytes, size_t(n));
    }
}

Channel::Outcome Channel::answer(const Message& call, const Waiter& wait) {
    const bool listened = std::exchange(listens_, true);
    const Message reply = serve_(call);
    listens_ = listened;
    return send(reply, wait);
}

Channel::Result Channel::call(const Message& message, const Waiter& wait) {
    Result result;
    // From the first byte sent, the other end hears nothing else until it answers.
    const bool listened = std::exchange(listens_, false);
    result.outcome = send(message, wait);
    Pace pace(wait);
    while (result.outcome == Outcome::Answered) {
        result.outcome = next(result.message, pace);
        if (result.outcome != Outcome::Answered || result.message.kind != Kind::Call) break;
        result.outcome = answer(result.message, wait);
    }
    listens_ = listened;
    return result;
}

Channel::Outcome Channel::serve(const Waiter& wait) {
    Pace pace(wait);
    for (;;) {
        Message m;
        const Outcome o = next(m, pace);
        if (o != Outcome::Answered) return o;
        if (m.kind != Kind::Call) return Outcome::Damaged;  // an answer nobody asked for
        if (answer(m, wait) != Outcome::Answered) return Outcome::Closed;
    }
}

}  // namespace pluginwire
