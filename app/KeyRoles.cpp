#include "app/KeyRoles.h"

#include <algorithm>

#include <wx/defs.h>

namespace {

struct RoleKey {
    const char* role;
    int hostKey;
    const char* hostName;
};

const RoleKey ROLE_KEYS[] = {
    {"up", WXK_UP, "Up"},        {"down", WXK_DOWN, "Down"}, {"left", WXK_LEFT, "Left"},
    {"right", WXK_RIGHT, "Right"}, {"a", WXK_SPACE, "Space"}, {"b", WXK_RETURN, "Enter"},
};

} // namespace

std::vector<RoleBinding> roleBindings(const std::map<std::string, unsigned>& roles,
                                      const std::vector<int>& userBoundHostKeys)
{
    std::vector<RoleBinding> out;
    for (const RoleKey& rk : ROLE_KEYS) {
        const auto it = roles.find(rk.role);
        if (it == roles.end() || it->second > 15)
            continue;
        if (std::find(userBoundHostKeys.begin(), userBoundHostKeys.end(), rk.hostKey) != userBoundHostKeys.end())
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
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + "0123456789ABCDEF"[b.machineKey & 0xF];
    }
    return text.empty() ? text : "Keys: " + text;
}
