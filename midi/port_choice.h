#pragma once
// Which port of the list a stored choice means. Ports are numbered by their place in the list,
// which moves whenever another MIDI client comes or goes; the port's name, kept beside its
// number, finds it again.

#include <string>
#include <vector>

// The number of the port named `name`: `position` while that port still stands there (or when
// no name was kept), else the place of the name nearest to `position`. When no port bears the
// name any more (its system renumbered it, or it is unplugged), `position` as it stands.
int FindPort(const std::vector<std::string>& ports, int position, const std::string& name);
