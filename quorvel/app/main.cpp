#include "startup.h"

// NetEdition is fixed when the program is built: quorvel is the single-user edition,
// quorvel-net the network edition.
int main(int argc, char **argv)
{
    return quorvel::runQuorvel(argc, argv, QUORVEL_NET_EDITION != 0);
}
