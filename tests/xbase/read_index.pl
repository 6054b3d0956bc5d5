#!/usr/bin/perl
# Reads every tag of DIRECTORY/NAME.CDX with XBase::Index, as a program
# without the engine's locks would, and checks each: its keys in order, each
# record once and within the table's ROWS. Prints TAG<TAB>keys per tag; a
# file or tag it cannot read, or one that fails a check, prints
# ERROR<TAB>reason and the exit code is 1.
use strict;
use warnings;
use XBase::Index;

my ($directory, $name, $rows) = @ARGV;
my $file = "$directory/$name.CDX";
my $top = XBase::Index->new($file, 'type' => 'C');
if (!defined $top) {
    print "ERROR\t" . (XBase::Index->errstr || "unreadable") . "\n";
    exit 1;
}
my $failed = 0;
for my $tag ($top->tags) {
    my $index = XBase::Index->new($file, 'tag' => $tag, 'type' => 'C');
    if (!defined $index) {
        print "ERROR\ttag $tag: " . (XBase::Index->errstr || "unreadable") . "\n";
        $failed = 1;
        next;
    }
    $index->prepare_select;
    my ($keys, $previous, %seen, $fault) = (0, undef);
    while (my ($key, $record) = $index->fetch) {
        $keys++;
        $fault = "record $record beyond the table's $rows" if $record < 1 || $record > $rows;
        $fault = "record $record twice" if $seen{$record}++;
        $fault = "key '$key' after '$previous'" if defined $previous && $key lt $previous;
        $previous = $key;
        last if defined $fault;
    }
    if (!defined $fault && $index->errstr) { $fault = $index->errstr; }
    if (defined $fault) {
        print "ERROR\ttag $tag: $fault\n";
        $failed = 1;
        next;
    }
    print "$tag\t$keys\n";
}
exit $failed;
