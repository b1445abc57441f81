#include "modes/password.h"

// None of these has the direct form (0, world, 0, stage).
const PasswordRow PASSWORD_TABLE[5] = {
    {1, 1, 7315}, {2, 1, 2864}, {3, 1, 5193}, {4, 1, 9426}, {PASSWORD_TABLE_END, 0, 0},
};
