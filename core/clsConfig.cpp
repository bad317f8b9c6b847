/*
 * Holds the logon settings and moves them between clsConfig and the loaded profile's
 * "Configuration" key. ConfigFields drives every move: ReadConfigValues and WriteConfigValues walk
 * it and call each field's setter or getter through member pointers. The write-at-once setters
 * find their value's store name in it by the getter they pass. Secrets go through SecretReader
 * when read and WriteSecret when written; all other values go straight to clsRegistryAccess.
 */
#include "core/clsConfig.h"

#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/ProfileRequired.h"
#include "core/SecretProtection.h"
#include "core/SettingsChange.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <type_traits>

namespace {

const QString ClanMenu = QStringLiteral("mnuClan");

const QString NullProfileLoad = "Cannot load null configuration profile." + LoadProfileHint();
const QString NullProfileWrite = "Cannot write to null configuration profile." + LoadProfileHint();

// Takes the product already upper-cased; only these two enable the Clan menu.
bool IsWarcraftIII(const QString& upperProduct) {
    return upperProduct == QLatin1String("WAR3") || upperProduct == QLatin1String("W3XP");
}

// The usual overload-set helper: one visitor whose call operators are the lambdas', so std::visit
// picks by the member's kind.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The field whose members include the getter; nullptr when none does.
template <typename Getter> const ConfigField* FieldReadBy(Getter get) {
    // A linear search that returns the first field whose getter matches.
    for (const ConfigField& field : ConfigFields) {
        const bool readsIt = std::visit(
            [get](const auto& member) {
                // Only a member whose getter has the same pointer type can be compared; a bool
                // getter, for example, is compared only with ConfigSwitch entries.
                if constexpr (std::is_same_v<decltype(member.get), Getter>)
                    return member.get == get;
                return false;
            },
            field.member);
        if (readsIt)
            return &field;
    }
    return nullptr;
}

const ConfigField* FieldNamed(const QString& valueName) {
    // Names must match exactly, case included.
    for (const ConfigField& field : ConfigFields)
        if (valueName == QLatin1String(field.valueName))
            return &field;
    return nullptr;
}

// Secrets that cannot be read are gathered by the reader and named together in one line.
QString ReadFieldText(clsRegistryAccess& reg, SecretReader& secrets, const QString& path,
                      const ConfigField& field) {
    const QString name = QLatin1String(field.valueName);
    // A secret is read from the path the reader was made with. A plain text falls back to the
    // field's textDefault when it is missing.
    return field.secret ? secrets.Read(name)
                        : reg.ReadString(path, name, QString::fromUtf8(field.textDefault));
}

bool WriteFieldText(clsRegistryAccess& reg, const QString& path, const ConfigField& field,
                    const QString& text) {
    const QString name = QLatin1String(field.valueName);
    if (field.secret)
        return WriteSecret(reg, path, name, text);
    return reg.WriteString(path, name, text);
}

void ReadField(clsRegistryAccess& reg, SecretReader& secrets, const QString& path,
               const ConfigField& field, clsConfig& config) {
    const QString name = QLatin1String(field.valueName);
    // Values go through the setters, so a load also runs their side effects. Setters that write at
    // once write back what was just read, SetTrigger keeps one character, and SetProductID
    // upper-cases the product and updates the Clan menu.
    std::visit(Overloaded{[&](const ConfigText& m) {
                              (config.*m.set)(ReadFieldText(reg, secrets, path, field));
                          },
                          [&](const ConfigNumber& m) {
                              (config.*m.set)(reg.ReadDWORD(path, name, field.numberDefault));
                          },
                          [&](const ConfigSwitch& m) {
                              (config.*m.set)(reg.ReadDWORD(path, name, field.numberDefault) != 0);
                          }},
               field.member);
}

bool WriteField(clsRegistryAccess& reg, const QString& path, const ConfigField& field,
                const clsConfig& config) {
    const QString name = QLatin1String(field.valueName);
    // Each field's write result is returned; a switch is written as 1 or 0.
    return std::visit(Overloaded{[&](const ConfigText& m) {
                                     return WriteFieldText(reg, path, field, (config.*m.get)());
                                 },
                                 [&](const ConfigNumber& m) {
                                     return reg.WriteDWORD(path, name, (config.*m.get)());
                                 },
                                 [&](const ConfigSwitch& m) {
                                     return reg.WriteDWORD(path, name, (config.*m.get)() ? 1 : 0);
                                 }},
                      field.member);
}

} // namespace

QString FirstCharacter(const QString& text) {
    // An empty text gives an empty result and "!go" gives "!". A character outside the Basic
    // Multilingual Plane keeps both of its UTF-16 units.
    return text.left(!text.isEmpty() && text[0].isHighSurrogate() ? 2 : 1);
}

QString clsConfig::ConfigurationPath() const {
    return profile_.isEmpty() ? QString() : ProfileSubkey(profile_, ConfigurationKey);
}

// With no profile loaded the path would name a profile without a name; nothing is written.
template <typename Getter, typename Value>
void clsConfig::WriteAtOnce(Getter get, const Value& value) const {
    // The store name is looked up by the getter's address, so a setter whose getter is missing
    // from ConfigFields writes nothing.
    const QString path = ConfigurationPath();
    const ConfigField* field = FieldReadBy(get);
    if (path.isEmpty() || !RegistryAccess || !field)
        return;
    const QString name = QLatin1String(field->valueName);
    // Text goes to WriteString. Numbers and switches go to WriteDWORD, and a switch converts to 1
    // or 0.
    if constexpr (std::is_same_v<Value, QString>)
        RegistryAccess->WriteString(path, name, value);
    else
        RegistryAccess->WriteDWORD(path, name, qint32(value));
}

void clsConfig::SetProxyPort(qint32 port) {
    proxyPort_ = port;
    WriteAtOnce(&clsConfig::ProxyPort, port);
}

void clsConfig::SetUseProxy(bool on) {
    useProxy_ = on;
    WriteAtOnce(&clsConfig::UseProxy, on);
}

void clsConfig::SetProxyServer(const QString& address) {
    proxyServer_ = address;
    WriteAtOnce(&clsConfig::ProxyServer, address);
}

void clsConfig::SetUserName(const QString& name) {
    userName_ = name;
    WriteAtOnce(&clsConfig::UserName, name);
}

void clsConfig::SetServer(const QString& host) {
    server_ = host;
    WriteAtOnce(&clsConfig::Server, host);
}

void clsConfig::SetChannel(const QString& channel) {
    channel_ = channel;
    WriteAtOnce(&clsConfig::Channel, channel);
}

void clsConfig::SetTrigger(const QString& trigger) {
    trigger_ = FirstCharacter(trigger);
    WriteAtOnce(&clsConfig::Trigger, trigger_);
}

void clsConfig::SetProductID(const QString& product) {
    // The product is upper-cased before EnableMenuItems runs, so the comparison with "WAR3" and
    // "W3XP" matches any spelling of those names.
    productId_ = product.toUpper();
    EnableMenuItems();
    WriteAtOnce(&clsConfig::ProductID, product);
}

void clsConfig::EnableMenuItems() const {
    SetMenuEnabled(ClanMenu, IsWarcraftIII(productId_));
}

void clsConfig::SetQProfile(const QString& name) {
    qProfile_ = name;
    RunOnceKept(
        [name] { AppendChatLine(ColorInfo, QStringLiteral("Using Queue Profile: ") + name); });
    if (RegistryAccess)
        RegistryAccess->WriteString(QueuesKeyPrefix, QueuesValueProfile, name);
}

void ReadConfigValues() {
    // Config, the store access and a loaded profile are all needed; if any one is missing, the
    // same refusal is printed.
    if (!Config || !RegistryAccess || Config->Profile().isEmpty()) {
        AppendChatLine(ColorError, NullProfileLoad);
        return;
    }
    const QString path = ProfileSubkey(Config->Profile(), ConfigurationKey);
    SecretReader secrets(*RegistryAccess, path);
    for (const ConfigField& field : ConfigFields)
        ReadField(*RegistryAccess, secrets, path, field, *Config);
    // Report must come after every field has been read, or secrets that fail later would be left
    // out of its line.
    secrets.Report();
}

void WriteConfigValues() {
    if (!Config || !RegistryAccess || Config->Profile().isEmpty()) {
        AppendChatLine(ColorError, NullProfileWrite);
        return;
    }
    const QString path = ProfileSubkey(Config->Profile(), ConfigurationKey);
    // Each field's result is ignored, so one failed value does not stop the rest from being
    // written.
    for (const ConfigField& field : ConfigFields)
        WriteField(*RegistryAccess, path, field, *Config);
}

bool WriteConfigValue(const QString& valueName) {
    // Unlike WriteConfigValues, a refusal here prints nothing; the caller sees only false.
    const ConfigField* field = FieldNamed(valueName);
    if (!Config || !RegistryAccess || Config->Profile().isEmpty() || !field)
        return false;
    return WriteField(*RegistryAccess, ProfileSubkey(Config->Profile(), ConfigurationKey), *field,
                      *Config);
}
