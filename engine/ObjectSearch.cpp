/*
 * Converts window-object descriptions to and from their twelve-field parameter string and searches
 * the desktop's windows with them. The kCriteria table pairs each criterion's bool member with its
 * bit, so packing, unpacking and setting all walk the same six entries. FindObjectWindows first
 * gathers candidate windows, then lets each criterion that is on filter that list in turn.
 * DescribeWindow fills an object from a live window, with every criterion on.
 */
#include "engine/ObjectSearch.h"

#include "core/CommandParams.h"
#include "core/Params.h"
#include "engine/mdlfnct.h"
#include "platform/Platform.h"

#include <functional>


namespace {

struct CriterionBit {
    bool TCmObjet::*use;
    quint16 bit;
};
constexpr CriterionBit kCriteria[] = {{&TCmObjet::UseParent, kUseParent}, {&TCmObjet::UseApplication, kUseApplication},
                                      {&TCmObjet::UseClass, kUseClass},   {&TCmObjet::UseText, kUseText},
                                      {&TCmObjet::UseWidth, kUseWidth},   {&TCmObjet::UseHeight, kUseHeight}};

// Cut at the separator first, then kept up to the first colon; "Edit:3" gives "Edit", and a name
// with no colon stays whole.
QString classUpToColon(const QString& name, QChar separator) {
    return FieldValue(name, separator).section(u':', 0, 0);
}

// A window whose rectangle cannot be read counts as 0 by 0, so it meets only a width or height
// criterion of 0.
QSize sizeOf(platform::Platform& desk, quint64 w) {
    QRect r;
    return desk.GetWindowRect(w, r) ? r.size() : QSize(0, 0);
}

}  // namespace

quint16 TCmObjet::CriteriaFlags() const {
    // HandleFlag with UseText and UseClass on gives 128 + 8 + 16 = 152.
    quint16 flags = HandleFlag ? kHandleBit : 0;
    for (const CriterionBit& c : kCriteria)
        if (this->*c.use) flags |= c.bit;
    return flags;
}

void TCmObjet::SetCriteriaFlags(quint16 flags) {
    // Bits outside the table's six, such as 128, are ignored here.
    for (const CriterionBit& c : kCriteria) this->*c.use = flags & c.bit;
}

void TCmObjet::SetAllCriteria(bool on) {
    for (const CriterionBit& c : kCriteria) this->*c.use = on;
}

QString FieldValue(const QString& value, QChar separator) {
    // With separator ';', "a;b" gives "a".
    const qsizetype at = value.indexOf(separator);
    return at < 0 ? value : value.left(at);
}

// Read more leniently than declared: a handle that is no number is 0; the
// sizes and actions are any integer (0 when none); the criteria's bits go up
// to 65535.
TCmObjet ObjectFromParams(const QString& params, QChar separator, bool* flagsInRange) {
    const ParamView p(Command::Objet, params, separator);
    auto number = [&p](int n) { return int(p.integer(n).value_or(0)); };
    TCmObjet o;
    // toLongLong gives 0 for text that is not a number.
    o.Handle = p.text(1).toLongLong();
    o.ParentHandle = p.text(2).toLongLong();
    o.Application = p.text(3);
    o.ClassName = p.text(4);
    o.Text = p.text(5);
    o.Width = number(6);
    o.Height = number(7);
    o.NotFoundAction = number(8);
    o.SeveralAction = number(9);
    o.CountVariable = p.text(10);
    o.Choice = p.text(11);
    bool isNumber = false;
    const qlonglong flags = p.text(12).toLongLong(&isNumber);
    // A field 12 that is not a number, or is out of range, turns all six criteria off.
    const bool inRange = isNumber && flags >= 0 && flags <= 65535;
    o.SetCriteriaFlags(inRange ? quint16(flags) : 0);
    if (flagsInRange) *flagsInRange = inRange;
    return o;
}

QString ObjectParams(const TCmObjet& o) {
    const QChar sep = ParamSeparator();
    const QStringList fields = {QString::number(o.Handle),         QString::number(o.ParentHandle),
                                FieldValue(o.Application, sep),    FieldValue(o.ClassName, sep),
                                FieldValue(o.Text, sep),           QString::number(o.Width),
                                QString::number(o.Height),         QString::number(o.NotFoundAction),
                                QString::number(o.SeveralAction),  FieldValue(o.CountVariable, sep),
                                FieldValue(o.Choice, sep),         QString::number(o.CriteriaFlags())};
    QString s;
    // The last field is followed by a separator too.
    for (const QString& field : fields) s += field + sep;
    return s;
}

QVector<quint64> FindObjectWindows(platform::Platform& d, const TCmObjet& o, QChar separator) {
    QVector<quint64> found;
    // Only the top-level windows are filtered by program here; their children are added as they
    // are, and the program test below checks each of them.
    for (quint64 top : d.EnumWindows()) {
        if (o.UseApplication && mdlfnct::GetWindowExeName(d, top) != o.Application) continue;
        found << top;
        for (quint64 child : d.EnumChildWindows(top)) found << child;
    }
    const QString wantedClass = classUpToColon(o.ClassName, separator);
    const QString wantedText = FieldValue(o.Text, separator);
    // Each test is stored with its switch, and tests that are off never run.
    const std::pair<bool, std::function<bool(quint64)>> tests[] = {
        {o.UseParent, [&](quint64 w) { return qint64(d.GetParent(w)) == o.ParentHandle; }},
        {o.UseApplication, [&](quint64 w) { return mdlfnct::GetWindowExeName(d, w) == o.Application; }},
        {o.UseClass, [&](quint64 w) { return classUpToColon(mdlfnct::GetWindowClass(d, w), separator) == wantedClass; }},
        {o.UseText, [&](quint64 w) { return FieldValue(mdlfnct::GetWindowCaption(d, w), separator) == wantedText; }},
        {o.UseWidth, [&](quint64 w) { return sizeOf(d, w).width() == o.Width; }},
        {o.UseHeight, [&](quint64 w) { return sizeOf(d, w).height() == o.Height; }},
    };
    for (const auto& test : tests)
        if (test.first) found.removeIf([&](quint64 w) { return !test.second(w); });
    return found;
}

TCmObjet DescribeWindow(platform::Platform& desk, quint64 w) {
    const QSize size = sizeOf(desk, w);
    TCmObjet o;
    o.Handle = qint64(w);
    o.ParentHandle = qint64(desk.GetParent(w));
    o.Application = mdlfnct::GetWindowExeName(desk, w);
    o.ClassName = mdlfnct::GetWindowClass(desk, w);
    // The caption is kept to its first 254 characters.
    o.Text = mdlfnct::GetWindowCaption(desk, w).left(254);
    o.Width = size.width();
    o.Height = size.height();
    // HandleFlag keeps its default of true.
    o.SetAllCriteria(true);
    return o;
}
