#pragma once

#include <QString>

// Argon2id strings of test passwords, made once at the lowest costs libsodium allows, so a
// fixture stores and a login checks a real hash without spending the program's hashing cost.
namespace StoredHashes {

inline const QString kSecret =
    "$argon2id$v=19$m=8,t=1,p=1$94/HFegUyp+hXAKEowMhWw$XxI2TqMOzCP6GkAoA+QuNiPI7mmBdlk18fNYyOl8VjI";
inline const QString kOne =
    "$argon2id$v=19$m=8,t=1,p=1$lf+8FDKa/sxWviJp9WryEg$BPf0LEnTKEpHwIJaWY5wpEuA8+XYtuhWbjbvdKFkeMU";
inline const QString kOther =
    "$argon2id$v=19$m=8,t=1,p=1$qLdax58ndZb1tyxIA9iACQ$A644hqmGdEeSOKJgGAty+CWnWOVfV3y/vm47AluwUXM";

} // namespace StoredHashes
