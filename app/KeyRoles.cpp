/*
 * Joins a ROM's key roles to host keys and pad controls. ROLE_KEYS ties each role to a host key
 * and its display name; roleBindings() filters it by the ROM's roles and the user's bindings, and
 * describeRoleBindings() turns the result into text. Pad controls map to the same role names
 * through padRoles().
 */
#include "app/KeyRoles.h"

#include <algorithm>

#include <wx/defs.h>

namespace brixo {

namespace {

struct RoleKey {
    const char* role;
    int hostKey;
    const char* hostName;
};

// The order here is the order of the bindings and of their description, whatever the order of the
// map of roles.
const RoleKey ROLE_KEYS[] = {
    {"up", WXK_UP, "Up"},        {"down", WXK_DOWN, "Down"}, {"left", WXK_LEFT, "Left"},
    {"right", WXK_RIGHT, "Right"}, {"a", WXK_SPACE, "Space"}, {"b", WXK_RETURN, "Enter"},
};

} // namespace

std::vector<RoleBinding> roleBindings(const std::map<std::string, unsigned>& roles,
                                      const std::vector<Binding>& userBindings)
{
    std::vector<RoleBinding> out;
    for (const RoleKey& rk : ROLE_KEYS) {
        const auto it = roles.find(rk.role);
        // Machine keys run from 0 to 15; a role with a larger number gets no binding.
        if (it == roles.end() || it->second > 15)
            continue;
        // The user's own binding of the host key wins over the role.
        if (std::find(userBindings.begin(), userBindings.end(), Binding::hostKey(rk.hostKey)) != userBindings.end())
            continue;
        out.push_back({rk.role, rk.hostKey, it->second});
    }
    return out;
}

std::string describeRoleBindings(const std::vector<RoleBinding>& bindings)
{
    std::string text;
    for (const RoleBinding& b : bindings) {
        const char* name = "";
        for (const RoleKey& rk : ROLE_KEYS)
            if (rk.hostKey == b.hostKey)
                name = rk.hostName;
        // The digit is hexadecimal: bindings of Down to 8 and Enter to 10 give "Keys: Down 8,
        // Enter A". The mask keeps the index within the 16 digits.
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + "0123456789ABCDEF"[b.machineKey & 0xF];
    }
    return text.empty() ? text : "Keys: " + text;
}

const std::vector<std::string>& padRoles()
{
    // Static, because roleOfPadControl() returns references into it; its indices there depend on
    // this order.
    static const std::vector<std::string> roles = {"up", "down", "left", "right", "a", "b"};
    return roles;
}

const std::string& roleOfPadControl(PadControl control)
{
    const std::vector<std::string>& roles = padRoles();
    switch (control) {
    case PadControl::DPadUp:
    case PadControl::StickUp: return roles[0];
    case PadControl::DPadDown:
    case PadControl::StickDown: return roles[1];
    case PadControl::DPadLeft:
    case PadControl::StickLeft: return roles[2];
    case PadControl::DPadRight:
    case PadControl::StickRight: return roles[3];
    case PadControl::A: return roles[4];
    case PadControl::B: break;
    }
    return roles[5];
}

} // namespace brixo
