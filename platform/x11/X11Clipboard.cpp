// The clipboard: through Qt while this program holds it (or in memory
// without a GUI application), else read from the client that holds it by
// X11ClipboardReader, whose waits are bounded and heed the caller.
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11Internal.h"
#include "platform/x11/X11Platform.h"

#include "platform/DisplayLost.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <algorithm>
#include <poll.h>

// Xlib last: its macros (None, Bool, Status...) would clash with Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

constexpr int kSliceMs = 10;                 // keepWaiting is asked this often
constexpr qint64 kTargetsMost = 16 << 10;  // the list of formats an owner offers

// Runs `use` on the GUI application's thread with its clipboard; false when
// there is no GUI application.
template <class Use>
bool withClipboard(Use use) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return false;
    auto run = [&] { use(QGuiApplication::clipboard()); };
    if (QThread::currentThread() == app->thread())
        run();
    else
        QMetaObject::invokeMethod(app, run, Qt::BlockingQueuedConnection);
    return true;
}

// The window was made on Qt's own connection: its id lies in the range the
// server gave that connection.
bool toolkitWindow(unsigned long window) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || window == None) return false;
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Qt names the owner's targets: MIME types, and X names such as TARGETS or
// TIMESTAMP that are no data. The image Qt decodes for itself is not one of
// the owner's formats either.
bool isDataFormat(const QString& format) {
    return format.contains(u'/') && format != QLatin1String("application/x-qt-image");
}

// The text of an answer in `type`; a character the cut split is left out.
QString decoded(QByteArray bytes, Atom type, bool cut) {
    if (bytes.endsWith('\0')) bytes.chop(1);
    QString text = type == XA_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    if (cut && text.endsWith(QChar::ReplacementCharacter)) text.chop(1);
    return text;
}

}  // namespace

// ---- The reader ----------------------------------------------------------

// One read: a requestor window of its own, so that an answer that comes
// after the read gave up reaches no later read.
class X11ClipboardReader::Request {
public:
    Request(X11ClipboardReader& reader, const Waiter& keepWaiting) : r_(reader), keepWaiting_(keepWaiting) {
        Display* d = r_.dpy_;
        if (r_.reading_++ == 0) {  // what the reads given up left is no one's now
            XSync(d, False);
            XEvent e;
            while (XPending(d)) XNextEvent(d, &e);
        }
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;  // the pieces of a large answer
        window_ = XCreateWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                                &attributes);
    }
    ~Request() {
        XDestroyWindow(r_.dpy_, window_);
        XFlush(r_.dpy_);
        --r_.reading_;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // The clipboard converted to `target`, at most `room` bytes of it into
    // data; type: the answer's, None when the owner refused.
    ClipboardRead read(Atom target, qint64 room, QByteArray& data, Atom& type) {
        data.clear();
        type = None;
        XConvertSelection(r_.dpy_, r_.clipboard_, target, r_.property_, window_, CurrentTime);
        XEvent e;
        if (const ClipboardRead r = await(SelectionNotify, e); r != ClipboardRead::Whole) return r;
        if (e.xselection.property == None) return ClipboardRead::Whole;
        // The changes of the property that came before the answer are no pieces.
        while (XCheckTypedWindowEvent(r_.dpy_, window_, PropertyNotify, &e)) {
        }
        Piece p = take(room);
        if (p.type != r_.incr_) {
            type = p.type;
            data = std::move(p.bytes);
            return p.longer ? ClipboardRead::Cut : ClipboardRead::Whole;
        }
        // In pieces, each taken asking for the next, up to an empty one. Past
        // the room the rest is taken without being kept, a while, so that the
        // owner is not left in the middle of it.
        qint64 drainedUntil = 0;
        for (;;) {
            const ClipboardRead r = await(PropertyNotify, e);
            if (r != ClipboardRead::Whole) return drainedUntil && r == ClipboardRead::NoAnswer ? ClipboardRead::Cut : r;
            p = take(room - data.size());
            if (p.bytes.isEmpty() && !p.longer) return drainedUntil ? ClipboardRead::Cut : ClipboardRead::Whole;
            type = p.type;
            data += p.bytes;
            if (p.longer && !drainedUntil) drainedUntil = steadyMs() + kClipboardAnswerMs;
            if (drainedUntil && steadyMs() > drainedUntil) return ClipboardRead::Cut;
        }
    }

private:
    struct Piece {
        Atom type = None;
        QByteArray bytes;
        bool longer = false;  // than the bytes taken
    };

    // The property's first `most` bytes (values of 16 and 32 bits as two
    // and four bytes), then the property deleted.
    Piece take(qint64 most) {
        Piece p;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* values = nullptr;
        const long units = long((std::max<qint64>(most, 0) + 3) / 4);
        if (XGetWindowProperty(r_.dpy_, window_, r_.property_, 0, units, False, AnyPropertyType, &p.type, &format,
                               &count, &after, &values) == Success) {
            if (format == 8) p.bytes = QByteArray(reinterpret_cast<const char*>(values), qsizetype(count));
            for (unsigned long i = 0; format == 16 && i < count; ++i)
                p.bytes.append(reinterpret_cast<const char*>(&reinterpret_cast<unsigned short*>(values)[i]), 2);
            for (unsigned long i = 0; format == 32 && i < count; ++i) {
                const quint32 v = quint32(reinterpret_cast<unsigned long*>(values)[i]);  // Xlib's longs
                p.bytes.append(reinterpret_cast<const char*>(&v), 4);
            }
            p.longer = after > 0 || p.bytes.size() > most;
            p.bytes.truncate(std::max<qint64>(most, 0));
        }
        if (values) XFree(values);
        XDeleteProperty(r_.dpy_, window_, r_.property_);
        XFlush(r_.dpy_);
        return p;
    }

    // The owner's next event of that type on our window (a new value of the
    // property for PropertyNotify), waited for at most kClipboardAnswerMs in
    // slices, keepWaiting asked between them.
    ClipboardRead await(int type, XEvent& e) {
        Display* d = r_.dpy_;
        XFlush(d);
        const qint64 until = steadyMs() + kClipboardAnswerMs;
        for (;;) {
            while (XCheckTypedWindowEvent(d, window_, type, &e))
                if (type != PropertyNotify ||
                    (e.xproperty.atom == r_.property_ && e.xproperty.state == PropertyNewValue))
                    return ClipboardRead::Whole;
            if (keepWaiting_ && !keepWaiting_()) return ClipboardRead::Stopped;
            const qint64 left = until - steadyMs();
            if (left <= 0) return ClipboardRead::NoAnswer;
            pollfd connection{ConnectionNumber(d), POLLIN, 0};
            ::poll(&connection, 1, int(std::min<qint64>(left, kSliceMs)));
        }
    }

    X11ClipboardReader& r_;
    const Waiter& keepWaiting_;
    Window window_ = None;
};

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::open(const char* displayName) {
    Display* d = XOpenDisplay(displayName);
    if (!d) return nullptr;
    return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(d));
}

X11ClipboardReader::X11ClipboardReader(_XDisplay* display) : dpy_(display) {
    watchErrors(dpy_, true);
    const char* names[] = {"CLIPBOARD", "TARGETS", "UTF8_STRING", "INCR", "_ORVANEL_CLIPBOARD"};
    Atom a[std::size(names)];
    XInternAtoms(dpy_, const_cast<char**>(names), int(std::size(names)), False, a);
    clipboard_ = a[0], targets_ = a[1], utf8_ = a[2], incr_ = a[3], property_ = a[4];
}

// Nothing is said to a server that is gone.
X11ClipboardReader::~X11ClipboardReader() {
    if (!DisplayLost()) XCloseDisplay(dpy_);
    watchErrors(dpy_, false);
}

unsigned long X11ClipboardReader::owner() { return XGetSelectionOwner(dpy_, clipboard_); }

QString X11ClipboardReader::text(const Waiter& keepWaiting, ClipboardRead& how) {
    how = ClipboardRead::Whole;
    if (XGetSelectionOwner(dpy_, clipboard_) == None) return QString();
    Request request(*this, keepWaiting);
    for (const Atom target : {Atom(utf8_), Atom(XA_STRING)}) {  // what every owner of text offers
        QByteArray bytes;
        Atom type;
        how = request.read(target, kClipboardMost, bytes, type);
        if (how == ClipboardRead::NoAnswer || how == ClipboardRead::Stopped) return QString();
        if (type != None) return decoded(bytes, type, how == ClipboardRead::Cut);
    }
    return QString();
}

// Qt's names: the string targets are all "text/plain" (read as UTF-8 when
// the owner offers it), the others' are their atoms' names.
QVector<ClipboardFormat> X11ClipboardReader::formats(const Waiter& keepWaiting, ClipboardRead& how) {
    how = ClipboardRead::Whole;
    if (XGetSelectionOwner(dpy_, clipboard_) == None) return {};
    Request request(*this, keepWaiting);
    QByteArray list;
    Atom type;
    how = request.read(targets_, kTargetsMost, list, type);
    if (how == ClipboardRead::NoAnswer || how == ClipboardRead::Stopped) return {};
    how = ClipboardRead::Whole;
    QVector<Atom> targets;
    for (qsizetype at = 0; type == XA_ATOM && at + 4 <= list.size(); at += 4)
        targets << *reinterpret_cast<const quint32*>(list.constData() + at);
    const auto isString = [&](Atom a) { return a == utf8_ || a == XA_STRING; };
    QVector<ClipboardFormat> out;
    qint64 room = kClipboardMost;
    for (const Atom target : std::as_const(targets)) {
        QString name = QStringLiteral("text/plain");
        Atom asked = targets.contains(utf8_) ? utf8_ : XA_STRING;
        if (!isString(target)) {
            char* atomName = XGetAtomName(dpy_, target);
            name = QString::fromLatin1(atomName ? atomName : "");
            if (atomName) XFree(atomName);
            asked = target;
        }
        if (!isDataFormat(name) ||
            std::any_of(out.cbegin(), out.cend(), [&](const ClipboardFormat& f) { return f.mimeType == name; }))
            continue;
        QByteArray bytes;
        Atom got;
        const ClipboardRead r = request.read(asked, room, bytes, got);
        if (r == ClipboardRead::NoAnswer || r == ClipboardRead::Stopped) {
            how = r;
            return {};
        }
        if (got == None) continue;
        if (got == XA_STRING) bytes = decoded(bytes, got, false).toUtf8();
        room -= bytes.size();
        out << ClipboardFormat{name, bytes};
        if (r == ClipboardRead::Cut || room <= 0) {
            how = ClipboardRead::Cut;
            break;
        }
    }
    return out;
}

// ---- The platform's calls ------------------------------------------------

// Who answers a read: this program itself, through Qt (from memory without a
// GUI application), or another client, whatever Qt still believes: it
// learns that it lost the clipboard only as it handles its events.
X11Platform::ClipboardHolder X11Platform::clipboardHolder() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ClipboardHolder::Memory;
    if (!clipboardReader_) clipboardReader_ = X11ClipboardReader::open(DisplayString(dpy_));
    if (!clipboardReader_ || toolkitWindow(clipboardReader_->owner())) return ClipboardHolder::Toolkit;
    return ClipboardHolder::Other;
}

QString X11Platform::GetClipboardText(const std::function<bool()>& keepWaiting, ClipboardRead* how) {
    ClipboardRead read = ClipboardRead::Whole;
    QString text;
    switch (clipboardHolder()) {
    case ClipboardHolder::Memory: text = clipboard_; break;
    case ClipboardHolder::Toolkit: withClipboard([&](QClipboard* c) { text = c->text(); }); break;
    case ClipboardHolder::Other: text = clipboardReader_->text(keepWaiting, read);
    }
    if (how) *how = read;
    return text;
}

bool X11Platform::SetClipboardText(const QString& text) {
    if (!withClipboard([&](QClipboard* c) { c->setText(text); })) clipboard_ = text;
    return true;
}

QVector<ClipboardFormat> X11Platform::GetClipboardData(const std::function<bool()>& keepWaiting, ClipboardRead* how) {
    ClipboardRead read = ClipboardRead::Whole;
    QVector<ClipboardFormat> formats;
    switch (clipboardHolder()) {
    case ClipboardHolder::Memory:
        if (!clipboard_.isEmpty()) formats << ClipboardFormat{QStringLiteral("text/plain;charset=utf-8"), clipboard_.toUtf8()};
        break;
    case ClipboardHolder::Toolkit:
        withClipboard([&](QClipboard* c) {
            const QMimeData* data = c->mimeData();
            if (!data) return;
            for (const QString& format : data->formats())
                if (isDataFormat(format)) formats << ClipboardFormat{format, data->data(format)};
        });
        break;
    case ClipboardHolder::Other: formats = clipboardReader_->formats(keepWaiting, read);
    }
    if (how) *how = read;
    return formats;
}

bool X11Platform::SetClipboardData(const QVector<ClipboardFormat>& formats) {
    const bool gui = withClipboard([&](QClipboard* c) {
        if (formats.isEmpty()) return c->clear();
        auto* data = new QMimeData;
        for (const ClipboardFormat& f : formats) data->setData(f.mimeType, f.data);
        c->setMimeData(data);  // Qt owns it and serves it
    });
    if (!gui) {
        clipboard_.clear();
        for (const ClipboardFormat& f : formats)
            if (f.mimeType.startsWith(QLatin1String("text/plain"))) clipboard_ = QString::fromUtf8(f.data);
    }
    return true;
}

// As a PNG too: Qt's own image is no format this program reads back.
bool X11Platform::SetClipboardImage(const QImage& image) {
    return withClipboard([&](QClipboard* c) {
        auto* data = new QMimeData;
        data->setImageData(image);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        data->setData(QStringLiteral("image/png"), png.data());
        c->setMimeData(data);  // Qt owns it and serves it
    });
}

}  // namespace platform
