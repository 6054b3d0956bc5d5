#pragma once

// Record fields of the DOCTOR views of the remittance run and its tables.
namespace remittancedoctor {
constexpr int kKey = 0;
constexpr int kSurname = 1;
constexpr int kFirstName = 2;
constexpr int kProvider = 4;
constexpr int kGroup = 5;
}  // namespace remittancedoctor
