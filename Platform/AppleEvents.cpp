/*
 * Builds and reads tagged Apple event descriptors, converts between four-character codes and
 * strings, and decodes property object specifiers. AEDescriptor holds a kind plus either a variant
 * value or, for records and object specifiers, a map of fields keyed by four-character keywords.
 * The typed accessors coerce across kinds only where the conversion is exact or bounded and return
 * nullopt otherwise. propertyReference reduces a specifier to a property with at most one
 * enclosing property. AESendResult carries a reply as a direct object or an error number, and
 * AppleEventTransport's default declares no controls.
 */
#include "AppleEvents.h"

#include <cmath>
#include <limits>

FourCharCode fourCharCode(const QString &text)
{
    // Packs the four characters high byte first, so "abcd" gives 0x61626364; a string of another
    // length yields 0.
    if (text.size() != 4)
        return 0;
    FourCharCode code = 0;
    for (QChar c : text) {
        // A character outside Latin-1 cannot fit one byte, so the whole code becomes 0.
        if (c.unicode() > 0xFF)
            return 0;
        code = (code << 8) | FourCharCode(c.unicode());
    }
    return code;
}

QString fourCharString(FourCharCode code)
{
    QString text;
    // The reverse of fourCharCode: the high byte comes out first, each byte as one character, so
    // 0x61626364 gives "abcd".
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(char16_t((code >> shift) & 0xFF)));
    return text;
}

AEDescriptor AEDescriptor::make(Kind kind, Value value)
{
    // Shared by the scalar factories; record() fills fields instead of the value, so it sets its
    // members directly.
    AEDescriptor d;
    d.m_kind = kind;
    d.m_value = std::move(value);
    return d;
}

AEDescriptor AEDescriptor::boolean(bool value)
{
    return make(Kind::boolean, value);
}

AEDescriptor AEDescriptor::integer(std::int32_t value)
{
    return make(Kind::integer, value);
}

AEDescriptor AEDescriptor::real(double value)
{
    return make(Kind::real, value);
}

AEDescriptor AEDescriptor::text(const QString &value)
{
    return make(Kind::text, value);
}

AEDescriptor AEDescriptor::enumeration(FourCharCode code)
{
    return make(Kind::enumeration, code);
}

AEDescriptor AEDescriptor::type(FourCharCode code)
{
    return make(Kind::type, code);
}

AEDescriptor AEDescriptor::record(Fields fields)
{
    AEDescriptor d;
    d.m_kind = Kind::record;
    d.m_fields = std::move(fields);
    return d;
}

FourCharCode AEDescriptor::descriptorType() const
{
    switch (m_kind) {
    case Kind::null:
        return fourCharCode("null");
    case Kind::boolean:
        return fourCharCode("bool");
    case Kind::integer:
        return fourCharCode("long");
    case Kind::real:
        return fourCharCode("doub");
    case Kind::text:
        return fourCharCode("utxt");
    case Kind::enumeration:
        return fourCharCode("enum");
    case Kind::type:
        return fourCharCode("type");
    case Kind::record:
        return fourCharCode("reco");
    case Kind::objectSpecifier:
        return fourCharCode("obj ");
    }
    // Reached only if m_kind holds a value outside the listed kinds.
    return 0;
}

std::optional<AEDescriptor> AEDescriptor::coercedToObjectSpecifier() const
{
    if (m_kind == Kind::objectSpecifier)
        return *this;
    // A record becomes a specifier by relabelling it with its fields kept; any other kind cannot
    // be coerced.
    if (m_kind != Kind::record)
        return std::nullopt;
    AEDescriptor d = *this;
    d.m_kind = Kind::objectSpecifier;
    return d;
}

std::optional<bool> AEDescriptor::booleanValue() const
{
    switch (m_kind) {
    case Kind::boolean:
        return std::get<bool>(m_value);
    case Kind::integer: {
        const auto v = std::get<std::int32_t>(m_value);
        // Only 0 and 1 read as booleans, so an integer 2 gives nullopt.
        if (v == 0 || v == 1)
            return v == 1;
        return std::nullopt;
    }
    case Kind::enumeration: {
        const auto v = std::get<FourCharCode>(m_value);
        // The enumerations "true" and "fals" are the only codes that read as booleans.
        if (v == fourCharCode("true") || v == fourCharCode("fals"))
            return v == fourCharCode("true");
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::int32_t> AEDescriptor::int32Value() const
{
    switch (m_kind) {
    case Kind::integer:
        return std::get<std::int32_t>(m_value);
    case Kind::real: {
        const double v = std::get<double>(m_value);
        // Range is checked before rounding, so 2147483647.4 is refused while 2147483646.6 rounds
        // to 2147483647; NaN and infinities are refused too.
        if (!std::isfinite(v) || v < double(std::numeric_limits<std::int32_t>::min())
            || v > double(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::int32_t(std::lround(v));
    }
    case Kind::boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::optional<double> AEDescriptor::doubleValue() const
{
    switch (m_kind) {
    case Kind::real:
        return std::get<double>(m_value);
    case Kind::integer:
        // Every 32-bit integer converts to a double exactly.
        return double(std::get<std::int32_t>(m_value));
    default:
        return std::nullopt;
    }
}

std::optional<QString> AEDescriptor::stringValue() const
{
    switch (m_kind) {
    case Kind::text:
        return std::get<QString>(m_value);
    case Kind::integer:
        // Integers read as decimal text, so 42 gives "42"; reals and booleans do not convert.
        return QString::number(std::get<std::int32_t>(m_value));
    default:
        return std::nullopt;
    }
}

std::optional<FourCharCode> AEDescriptor::enumCodeValue() const
{
    // Enumerations and types share the FourCharCode value, so either kind answers both this and
    // typeCodeValue().
    if (m_kind == Kind::enumeration || m_kind == Kind::type)
        return std::get<FourCharCode>(m_value);
    return std::nullopt;
}

std::optional<FourCharCode> AEDescriptor::typeCodeValue() const
{
    return enumCodeValue();
}

const AEDescriptor *AEDescriptor::field(FourCharCode keyword) const
{
    // Scalars have no fields, so any keyword on them yields nullptr.
    if (m_kind != Kind::record && m_kind != Kind::objectSpecifier)
        return nullptr;
    auto it = m_fields.find(keyword);
    return it == m_fields.end() ? nullptr : &it->second;
}

std::optional<PropertyReference> propertyReference(const AEDescriptor &specifier)
{
    if (specifier.kind() != AEDescriptor::Kind::objectSpecifier)
        return std::nullopt;
    const auto *want = specifier.field(AEKeyword::desiredClass);
    const auto *form = specifier.field(AEKeyword::keyForm);
    const auto *seld = specifier.field(AEKeyword::keyData);
    const auto *from = specifier.field(AEKeyword::container);
    // Accepts only the form of a property specifier: desired class and key form both "prop", and
    // key data naming the property by code; a missing field or an empty optional fails the
    // comparison.
    if (!want || !form || !seld || !from || want->typeCodeValue() != fourCharCode("prop")
        || form->enumCodeValue() != fourCharCode("prop") || !seld->typeCodeValue())
        return std::nullopt;
    // A null container marks a top-level property, reported with container 0.
    if (from->isNull())
        return PropertyReference{0, *seld->typeCodeValue()};
    // The container must itself be a top-level property, so "pnam" of "pTrk" of null gives {pTrk,
    // pnam}, while a property of that again is refused.
    const auto container = propertyReference(*from);
    if (!container || container->container != 0)
        return std::nullopt; // deeper nesting is not something we address
    return PropertyReference{container->property, *seld->typeCodeValue()};
}

const AEDescriptor *AppleEvent::parameter(FourCharCode keyword) const
{
    auto it = parameters.find(keyword);
    return it == parameters.end() ? nullptr : &it->second;
}

AESendResult AESendResult::value(AEDescriptor result)
{
    AESendResult r;
    // The result goes under the direct-object keyword; a default-constructed AESendResult with an
    // empty reply serves as plain success.
    r.reply[AEKeyword::directObject] = std::move(result);
    return r;
}

AESendResult AESendResult::errorNumber(OSStatus code)
{
    AESendResult r;
    // The status travels as a 32-bit integer descriptor under the error-number keyword.
    r.reply[AEKeyword::errorNumber] = AEDescriptor::integer(code);
    return r;
}

AppleEventTransport::~AppleEventTransport() = default;

std::optional<DeclaredControls> AppleEventTransport::declaredControls(std::int32_t, double)
{
    // Transports that cannot learn what the target allows answer nullopt.
    return std::nullopt;
}
