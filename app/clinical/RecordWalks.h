#pragma once

// The walks of the records a doctor writes for a patient (encounters,
// prescriptions): each is also the index the form walks and, less one, the
// node group that selects its rows.
namespace recordwalk {
constexpr int kByDoctor = 1;
constexpr int kByStatus = 2;
constexpr int kByPatient = 3;
}  // namespace recordwalk

// The node groups of those walks.
namespace recordnode {
constexpr int kPatient = 0;
constexpr int kDoctor = 1;
constexpr int kDoctorStatus = 2;
}  // namespace recordnode
