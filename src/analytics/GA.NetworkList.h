#pragma once
// Whether the machine can reach the internet, asked by each hit before it sends.

#include <optional>

// True when some network interface is up, is not the loopback and has an address; empty when the
// system cannot be asked.
std::optional<bool> InternetGetConnectedState();

// The check the hits use (InternetGetConnectedState unless replaced). Not connected, or no
// answer: the hit is dropped.
std::optional<bool> IsConnectedToInternet();

// Tests replace the check (nullptr restores the system's).
using TConnectedStateQuery = std::optional<bool> (*)();
void SetConnectedStateQuery(TConnectedStateQuery query);
