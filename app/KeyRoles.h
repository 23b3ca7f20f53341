#pragma once
// The program database's key roles (up, down, left, right, a, b) on the host keys users reach
// for first: the arrow keys, Space and Enter.
#include <map>
#include <string>
#include <vector>

struct RoleBinding {
    std::string role;
    int hostKey = 0;         // a wxKeyCode
    unsigned machineKey = 0; // 0x0..0xF
};

// The extra bindings for a ROM: one per listed role whose host key the user has not bound to
// any machine key already (`userBoundHostKeys`). Roles without a host key are left out.
std::vector<RoleBinding> roleBindings(const std::map<std::string, unsigned>& roles,
                                      const std::vector<int>& userBoundHostKeys);

// "Keys: Up 5, Space 6, ..." (host key, then the machine key it presses) for the status bar,
// short enough to show whole with all six roles; empty without bindings.
std::string describeRoleBindings(const std::vector<RoleBinding>& bindings);
