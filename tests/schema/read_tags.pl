#!/usr/bin/perl
# Reads the compound index of each named table with XBase::Index and prints
# one line per tag: TABLE<TAB>TAG<TAB>keys<TAB>expression. A file it cannot
# read prints TABLE<TAB>ERROR<TAB>reason and the exit code is 1.
use strict;
use warnings;
use XBase::Index;

my ($directory, @names) = @ARGV;
my $failed = 0;
for my $name (@names) {
    my $file = "$directory/$name.CDX";
    my $top = XBase::Index->new($file, 'type' => 'C');
    if (!defined $top) {
        print "$name\tERROR\t" . (XBase::Index->errstr || "unreadable") . "\n";
        $failed = 1;
        next;
    }
    for my $tag ($top->tags) {
        my $index = XBase::Index->new($file, 'tag' => $tag, 'type' => 'C');
        if (!defined $index) {
            print "$name\tERROR\ttag $tag: " . (XBase::Index->errstr || "unreadable") . "\n";
            $failed = 1;
            next;
        }
        $index->prepare_select;
        my $keys = 0;
        while (my ($key, $record) = $index->fetch) { $keys++; }
        print "$name\t$tag\t$keys\t$index->{'key_string'}\n";
    }
}
exit $failed;
